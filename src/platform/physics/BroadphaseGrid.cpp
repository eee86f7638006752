#include "platform/physics/BroadphaseGrid.h"

#include <algorithm>

namespace deckstar {

namespace {

// Cells further out than this would overflow the integer grid; such items go to the large list.
constexpr float MaxCellCoordinate = 1.0e9f;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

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
    bucketMask_ = 0;
    bucketStart_.assign(2, 0);
    minCell_ = {0, 0, 0};
    maxCell_ = {-1, -1, -1};
}

void BroadphaseGrid::Build(const std::vector<Bounds>& boxes, float cellSize) {
    Clear();
    cellSize_ = cellSize > 0.0f && std::isfinite(cellSize) ? cellSize : 1.0f;
    inverse_ = 1.0f / cellSize_;
    itemCount_ = boxes.size();
    isLarge_.assign(itemCount_, 0);
    ranges_.resize(itemCount_);

    // Pass 1: each item's cell range, the total number of cell entries, the occupied extent.
    std::size_t total = 0;
    bool haveExtent = false;
    for (std::size_t i = 0; i < itemCount_; ++i) {
        const Vector3 lo = boxes[i].Min() * inverse_, hi = boxes[i].Max() * inverse_;
        bool large = !Finite(lo) || !Finite(hi) || std::fabs(lo.x) > MaxCellCoordinate ||
                     std::fabs(lo.y) > MaxCellCoordinate || std::fabs(lo.z) > MaxCellCoordinate ||
                     std::fabs(hi.x) > MaxCellCoordinate || std::fabs(hi.y) > MaxCellCoordinate ||
                     std::fabs(hi.z) > MaxCellCoordinate;
        if (!large) {
            CellRange r{CellOf(boxes[i].Min()), CellOf(boxes[i].Max())};
            int64_t cells = int64_t(r.Max.X - r.Min.X + 1) * (r.Max.Y - r.Min.Y + 1) * (r.Max.Z - r.Min.Z + 1);
            if (cells > MaxCellsPerItem) {
                large = true;
            } else {
                ranges_[i] = r;
                total += static_cast<std::size_t>(cells);
                if (!haveExtent) {
                    extent_ = boxes[i];
                    minCell_ = r.Min;
                    maxCell_ = r.Max;
                    haveExtent = true;
                } else {
                    extent_.Encapsulate(boxes[i]);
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
    if (total == 0) return;

    // Pass 2: count entries per bucket (remembering each entry's bucket), then place them.
    std::size_t buckets = 16;
    while (buckets < total * 2) buckets <<= 1;
    bucketMask_ = buckets - 1;
    bucketStart_.assign(buckets + 2, 0);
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
    for (std::size_t b = 2; b < buckets + 2; ++b) bucketStart_[b] += bucketStart_[b - 1];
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
