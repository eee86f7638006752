#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/Bounds.h"

namespace deckstar {

// A uniform grid over item boxes, rebuilt whole each frame in linear time: a counting sort of
// the items' cells into buckets. The grid starts at the low corner of the items, so a flat
// field (everything near one plane) fills a single layer of cells. Where the occupied cells are
// few compared with the entries, each cell has its own bucket (a dense array, walked in order);
// a sparse world hashes cells into buckets instead. Items covering too many cells are kept
// apart and tested against everything, so one huge volume does not flood the grid.
class BroadphaseGrid {
public:
    static constexpr int MaxCellsPerItem = 64;

    // Registers item i in every cell its box touches.
    void Build(const std::vector<Bounds>& boxes, float cellSize);
    void Clear();

    float CellSize() const { return cellSize_; }
    std::size_t ItemCount() const { return itemCount_; }
    std::size_t LargeCount() const { return large_.size(); }

    // A cell size fitting the typical item: a small multiple of the median largest side.
    static float SuggestCellSize(const std::vector<Bounds>& boxes);

    // Calls visit(i, j) with i < j once for every pair whose `tight` boxes overlap. The tight
    // boxes must lie inside the boxes the grid was built from.
    template <class Visit>
    void ForEachPair(const std::vector<Bounds>& tight, Visit&& visit) const;

    // Calls visit(i) for the items whose cells the ray crosses, nearest cells first (an item may
    // come more than once). visit returns the distance beyond which nothing more is wanted.
    template <class Visit>
    void QueryRay(const Vector3& origin, const Vector3& direction, float maxDistance, Visit&& visit) const;

private:
    struct Cell {
        int32_t X, Y, Z;
        bool operator==(const Cell&) const = default;
    };
    struct Entry {
        Cell At;
        uint32_t Item;
    };
    struct CellRange {
        Cell Min, Max;
    };

    // Cell coordinates stay within +-MaxCellCoordinate (larger items are kept apart), so a
    // truncating conversion corrected for negatives is an exact floor, and much cheaper.
    static int32_t Floor(float v) {
        const int32_t i = static_cast<int32_t>(v);
        return i - (v < static_cast<float>(i) ? 1 : 0);
    }
    Cell CellOf(const Vector3& p) const {
        return {Floor((p.x - origin_.x) * inverse_), Floor((p.y - origin_.y) * inverse_),
                Floor((p.z - origin_.z) * inverse_)};
    }
    // Cells outside [minCell_, maxCell_] must not be asked for in dense mode.
    std::size_t Bucket(const Cell& c) const {
        if (dense_) {
            return (static_cast<std::size_t>(c.Y - minCell_.Y) * dims_[2] + static_cast<std::size_t>(c.Z - minCell_.Z)) *
                       dims_[0] +
                   static_cast<std::size_t>(c.X - minCell_.X);
        }
        uint32_t h = static_cast<uint32_t>(c.X) * 73856093u ^ static_cast<uint32_t>(c.Y) * 19349663u ^
                     static_cast<uint32_t>(c.Z) * 83492791u;
        h *= 2654435761u;
        return (h >> 7) & bucketMask_;
    }

    float cellSize_ = 1.0f;
    float inverse_ = 1.0f;
    Vector3 origin_;
    std::size_t itemCount_ = 0;
    bool dense_ = false;
    std::size_t dims_[3] = {0, 0, 0};  // dense mode: cells along x, y, z
    std::size_t bucketCount_ = 0;
    std::size_t bucketMask_ = 0;         // hashed mode
    std::vector<uint32_t> bucketStart_;  // bucketCount_ + 1 offsets into entries_
    std::vector<Entry> entries_;
    std::vector<uint32_t> large_;
    std::vector<uint8_t> isLarge_;
    Cell minCell_{0, 0, 0}, maxCell_{-1, -1, -1};
    Bounds extent_;

    // Scratch kept between builds to avoid reallocating.
    std::vector<CellRange> ranges_;
    std::vector<uint32_t> cellBuckets_;
};

template <class Visit>
void BroadphaseGrid::ForEachPair(const std::vector<Bounds>& tight, Visit&& visit) const {
    const std::size_t buckets = bucketCount_;
    if (!entries_.empty()) {
        for (std::size_t b = 0; b < buckets; ++b) {
            const uint32_t begin = bucketStart_[b], end = bucketStart_[b + 1];
            for (uint32_t p = begin; p + 1 < end; ++p) {
                const Entry& ea = entries_[p];
                const Bounds& ba = tight[ea.Item];
                for (uint32_t q = p + 1; q < end; ++q) {
                    const Entry& eb = entries_[q];
                    if (!(eb.At == ea.At)) continue;  // another cell sharing the bucket
                    const Bounds& bb = tight[eb.Item];
                    if (!ba.Intersects(bb)) continue;
                    // Report the pair only from the cell holding the low corner of the overlap.
                    if (!(CellOf(Vector3::Max(ba.Min(), bb.Min())) == ea.At)) continue;
                    if (ea.Item < eb.Item) visit(ea.Item, eb.Item);
                    else visit(eb.Item, ea.Item);
                }
            }
        }
    }
    for (std::size_t l = 0; l < large_.size(); ++l) {
        const uint32_t i = large_[l];
        for (uint32_t j = 0; j < itemCount_; ++j) {
            if (j == i || (isLarge_[j] && j < i)) continue;  // large pairs once
            if (!tight[i].Intersects(tight[j])) continue;
            if (i < j) visit(i, j);
            else visit(j, i);
        }
    }
}

template <class Visit>
void BroadphaseGrid::QueryRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                              Visit&& visit) const {
    float limit = maxDistance;
    for (uint32_t i : large_) limit = visit(i);
    if (entries_.empty()) return;

    // Clip the ray to the occupied part of the grid.
    const Vector3 lo = extent_.Min(), hi = extent_.Max();
    float t0 = 0.0f, t1 = limit;
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(direction[k]) < 1e-12f) {
            if (origin[k] < lo[k] || origin[k] > hi[k]) return;
            continue;
        }
        float a = (lo[k] - origin[k]) / direction[k], b = (hi[k] - origin[k]) / direction[k];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return;
    }

    Cell cell = CellOf(origin + direction * t0);
    cell.X = std::clamp(cell.X, minCell_.X, maxCell_.X);
    cell.Y = std::clamp(cell.Y, minCell_.Y, maxCell_.Y);
    cell.Z = std::clamp(cell.Z, minCell_.Z, maxCell_.Z);
    int32_t* c[3] = {&cell.X, &cell.Y, &cell.Z};
    const int32_t cmin[3] = {minCell_.X, minCell_.Y, minCell_.Z}, cmax[3] = {maxCell_.X, maxCell_.Y, maxCell_.Z};
    int step[3];
    float tMax[3], tDelta[3];
    for (int k = 0; k < 3; ++k) {
        const float d = direction[k];
        if (d > 1e-12f || d < -1e-12f) {
            step[k] = d > 0.0f ? 1 : -1;
            float boundary = origin_[k] + static_cast<float>(*c[k] + (d > 0.0f ? 1 : 0)) * cellSize_;
            tMax[k] = (boundary - origin[k]) / d;
            tDelta[k] = cellSize_ / std::fabs(d);
        } else {
            step[k] = 0;
            tMax[k] = std::numeric_limits<float>::infinity();
            tDelta[k] = std::numeric_limits<float>::infinity();
        }
    }
    for (;;) {
        const std::size_t b = Bucket(cell);
        for (uint32_t p = bucketStart_[b], end = bucketStart_[b + 1]; p < end; ++p) {
            if (entries_[p].At == cell) limit = visit(entries_[p].Item);
        }
        int axis = tMax[0] < tMax[1] ? (tMax[0] < tMax[2] ? 0 : 2) : (tMax[1] < tMax[2] ? 1 : 2);
        if (tMax[axis] > std::min(t1, limit)) return;
        *c[axis] += step[axis];
        if (*c[axis] < cmin[axis] || *c[axis] > cmax[axis]) return;
        tMax[axis] += tDelta[axis];
    }
}

}  // namespace deckstar
