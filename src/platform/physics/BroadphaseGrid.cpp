#include "platform/physics/BroadphaseGrid.h"

#include <algorithm>

namespace deckstar {

namespace {

// Cells further out than this would overflow the integer grid; such items go to the large list.
constexpr float MaxCellCoordinate = 1.0e9f;

// False for NaN and infinities too.
bool InGridRange(const Vector3& cells) {
    return std::fabs(cells.x) <= MaxCellCoordinate && std::fabs(cells.y) <= MaxCellCoordinate &&
           std::fabs(cells.z) <= MaxCellCoordinate;
}

}  // namespace

float BroadphaseGrid::SuggestCellSize(const std::vector<Bounds>& boxes) {
    if (boxes.empty()) return 1.0f;
    // A sample is enough for the median, and keeps this step cheap for large worlds.
    std::vector<float> sides;
    const std::size_t stride = std::max<std::size_t>(1, boxes.size() / 512);
    for (std::size_t i = 0; i < boxes.size(); i += stride) {
        const Vector3& e = boxes[i].Extents;
        float side = 2.0f * std::max({e.x, e.y, e.z});
        if (std::isfinite(side)) sides.push_back(side);
    }
    if (sides.empty()) return 1.0f;
    std::nth_element(sides.begin(), sides.begin() + sides.size() / 2, sides.end());
    return std::max(2.0f * sides[sides.size() / 2], 1e-3f);
}

void BroadphaseGrid::Clear() {
    itemCount_ = 0;
    entries_.clear();
    large_.clear();
    isLarge_.clear();
    dense_ = false;
    bucketCount_ = 1;
    bucketMask_ = 0;
    bucketStart_.assign(2, 0);
    origin_ = {};
    minCell_ = {0, 0, 0};
    maxCell_ = {-1, -1, -1};
}

void BroadphaseGrid::Build(const std::vector<Bounds>& boxes, float cellSize) {
    // Entries are overwritten below; keeping the old ones spares zeroing them every frame.
    std::vector<Entry> keep;
    keep.swap(entries_);
    Clear();
    entries_.swap(keep);
    cellSize_ = cellSize > 0.0f && std::isfinite(cellSize) ? cellSize : 1.0f;
    inverse_ = 1.0f / cellSize_;
    itemCount_ = boxes.size();
    isLarge_.assign(itemCount_, 0);
    ranges_.resize(itemCount_);

    // Pass 1: items too far out for integer cells go to the large list; the rest give the
    // grid's origin (their low corner).
    bool any = false;
    Vector3 lowest;
    for (std::size_t i = 0; i < itemCount_; ++i) {
        const Vector3 lo = boxes[i].Min(), hi = boxes[i].Max();
        if (!InGridRange(lo * inverse_) || !InGridRange(hi * inverse_)) {
            isLarge_[i] = 1;
            continue;
        }
        if (!any) {
            lowest = lo;
            any = true;
        } else {
            lowest = {std::min(lowest.x, lo.x), std::min(lowest.y, lo.y), std::min(lowest.z, lo.z)};
        }
    }
    origin_ = lowest;

    // Pass 2: each item's cell range, the total number of cell entries, the occupied extent.
    std::size_t total = 0;
    bool haveExtent = false;
    Vector3 extentLo, extentHi;
    for (std::size_t i = 0; i < itemCount_; ++i) {
        bool large = isLarge_[i] != 0;
        if (!large) {
            const Vector3 lo = boxes[i].Min(), hi = boxes[i].Max();
            CellRange r{CellOf(lo), CellOf(hi)};
            int64_t cells = int64_t(r.Max.X - r.Min.X + 1) * (r.Max.Y - r.Min.Y + 1) * (r.Max.Z - r.Min.Z + 1);
            if (cells > MaxCellsPerItem) {
                large = true;
            } else {
                ranges_[i] = r;
                total += static_cast<std::size_t>(cells);
                if (!haveExtent) {
                    extentLo = lo;
                    extentHi = hi;
                    minCell_ = r.Min;
                    maxCell_ = r.Max;
                    haveExtent = true;
                } else {
                    extentLo = {std::min(extentLo.x, lo.x), std::min(extentLo.y, lo.y), std::min(extentLo.z, lo.z)};
                    extentHi = {std::max(extentHi.x, hi.x), std::max(extentHi.y, hi.y), std::max(extentHi.z, hi.z)};
                    minCell_ = {std::min(minCell_.X, r.Min.X), std::min(minCell_.Y, r.Min.Y),
                                std::min(minCell_.Z, r.Min.Z)};
                    maxCell_ = {std::max(maxCell_.X, r.Max.X), std::max(maxCell_.Y, r.Max.Y),
                                std::max(maxCell_.Z, r.Max.Z)};
                }
            }
        }
        if (large) {
            isLarge_[i] = 1;
            large_.push_back(static_cast<uint32_t>(i));
        }
    }
    if (total == 0) {
        entries_.clear();
        return;
    }
    extent_ = Bounds::FromMinMax(extentLo, extentHi);

    // One bucket per occupied-box cell when that array is small next to the entries, else hashed.
    const int64_t dx = int64_t(maxCell_.X) - minCell_.X + 1, dy = int64_t(maxCell_.Y) - minCell_.Y + 1,
                  dz = int64_t(maxCell_.Z) - minCell_.Z + 1;
    const int64_t denseLimit = 4 * static_cast<int64_t>(total) + 64;
    dense_ = dx <= denseLimit && dy <= denseLimit && dz <= denseLimit && dx * dy <= denseLimit &&
             dx * dy * dz <= denseLimit;
    if (dense_) {
        dims_[0] = static_cast<std::size_t>(dx);
        dims_[1] = static_cast<std::size_t>(dy);
        dims_[2] = static_cast<std::size_t>(dz);
        bucketCount_ = dims_[0] * dims_[1] * dims_[2];
    } else {
        std::size_t buckets = 16;
        while (buckets < total * 2) buckets <<= 1;
        bucketCount_ = buckets;
        bucketMask_ = buckets - 1;
    }

    // Pass 3: count entries per bucket (remembering each entry's bucket), then place them.
    bucketStart_.assign(bucketCount_ + 2, 0);
    cellBuckets_.resize(total);
    std::size_t n = 0;
    for (std::size_t i = 0; i < itemCount_; ++i) {
        if (isLarge_[i]) continue;
        const CellRange& r = ranges_[i];
        for (int32_t x = r.Min.X; x <= r.Max.X; ++x)
            for (int32_t y = r.Min.Y; y <= r.Max.Y; ++y)
                for (int32_t z = r.Min.Z; z <= r.Max.Z; ++z) {
                    uint32_t b = static_cast<uint32_t>(Bucket({x, y, z}));
                    cellBuckets_[n++] = b;
                    ++bucketStart_[b + 2];
                }
    }
    // Shifted prefix sums: bucketStart_[b + 1] is the write cursor of bucket b during placement,
    // and ends as the start of bucket b + 1.
    for (std::size_t b = 2; b < bucketCount_ + 2; ++b) bucketStart_[b] += bucketStart_[b - 1];
    entries_.resize(total);
    n = 0;
    for (std::size_t i = 0; i < itemCount_; ++i) {
        if (isLarge_[i]) continue;
        const CellRange& r = ranges_[i];
        for (int32_t x = r.Min.X; x <= r.Max.X; ++x)
            for (int32_t y = r.Min.Y; y <= r.Max.Y; ++y)
                for (int32_t z = r.Min.Z; z <= r.Max.Z; ++z)
                    entries_[bucketStart_[cellBuckets_[n++] + 1]++] = {{x, y, z}, static_cast<uint32_t>(i)};
    }
    bucketStart_.pop_back();
}

}  // namespace deckstar
