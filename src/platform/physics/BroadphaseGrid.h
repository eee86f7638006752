#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/math/Vector3.h"
#include "platform/physics/Bounds.h"
#include "platform/util/LargePageAllocator.h"

namespace deckstar {

// A uniform grid over item boxes, rebuilt whole each frame in linear time. Every item no wider
// than about a cell is listed once, in the cell of its centre: a counting sort puts the items of
// one cell next to each other, each with a copy of its box, so the pair search reads memory in
// order. Two such items can only touch when their cells are neighbours, so each cell is paired
// with itself and with the half of its neighbours that come after it.
//
// The grid starts at the low corner of the items, so a flat field (everything near one plane)
// fills a single layer of cells. Where the occupied cells are few compared with the items, each
// cell has its own bucket in a dense array; a sparse world hashes cells into buckets instead.
// Items wider than a cell are kept apart: they look up the cells their box reaches, and among
// themselves use a grid of their own with larger cells once they are many. Items too far out
// for integer cells (or not finite) are tested against everything.
//
// Cells sized by fast movers' padded boxes can be much larger than the items' tight boxes, so
// a cell holds many items that mostly lie apart from those of the neighbouring cells. When the
// occupied buckets hold several items each, the build keeps the box around each bucket's tight
// boxes and the pair search passes over neighbouring cells, then items, that lie apart from it.
//
// Items may belong to classes, with a table of which classes meet: pairs are only looked for
// between classes that meet, and an item whose class meets none takes part in ray queries only.
// Classes share one cell geometry; the entries are sorted by class, then cell (each class with
// listed items has its own block of buckets), so a class is paired with itself through its own
// block and with another class through the same cells of the other block.
class BroadphaseGrid {
public:
    // An item wider than a cell looking at more cells than this tests every item instead.
    static constexpr int MaxCellsPerQuery = 64;
    // Up to this many wide items are paired with each other directly, more get their own grid.
    static constexpr std::size_t MaxDirectWide = 32;
    static constexpr std::size_t MaxClasses = 64;

    // Lists item i by boxes[i]; pairs are found between these boxes too.
    void Build(const std::vector<Bounds>& boxes, float cellSize) { Build(boxes, boxes, cellSize); }
    // cellBoxes place the items (ray queries use them); pairs are found between the tight boxes,
    // each of which must lie inside its item's cell box. All items are of one class that meets
    // itself.
    void Build(std::span<const Bounds> cellBoxes, std::span<const Bounds> tightBoxes, float cellSize);
    // As above, item i of class classes[i]; bit d of meets[c] says whether classes c and d are
    // paired (the table must be symmetric, at most MaxClasses classes).
    void Build(std::span<const Bounds> cellBoxes, std::span<const Bounds> tightBoxes, float cellSize,
               std::span<const uint8_t> classes, std::span<const uint64_t> meets);
    // As above, with item i's cell box its tight box grown by padding[i] on each side.
    void BuildPadded(std::span<const Bounds> tight, std::span<const Vector3> padding, float cellSize,
                     std::span<const uint8_t> classes, std::span<const uint64_t> meets);
    void Clear();
    // The items' numbers no longer name the items of the last build (the caller numbered them
    // afresh): the next build places them in their own order, not in the last build's. Only
    // the build's speed depends on it.
    void Renumbered() { lastOrderHolds_ = false; }

    float CellSize() const { return cellSize_; }
    std::size_t ItemCount() const { return itemCount_; }
    // Items kept outside the cells (wider than a cell, or too far out).
    std::size_t LargeCount() const { return wide_.size() + far_.size(); }

    // A cell size fitting the typical item: a small multiple of the median largest side.
    static float SuggestCellSize(std::span<const Bounds> boxes);
    static float SuggestCellSize(std::span<const Bounds> tight, std::span<const Vector3> padding);

    // Calls visit(i, j) with i < j once for every pair of meeting classes whose tight boxes
    // overlap.
    template <class Visit>
    void ForEachPair(Visit&& visit) const;

    // Calls visit(i) for the items whose cell boxes the ray may cross, nearest cells first (an
    // item may come more than once), whatever their class. visit returns the distance beyond which nothing more is
    // wanted.
    template <class Visit>
    float QueryRay(const Vector3& origin, const Vector3& direction, float maxDistance, Visit&& visit) const;

private:
    struct Cell {
        int32_t X, Y, Z;
        bool operator==(const Cell&) const = default;
    };
    // One listed item, with its tight box, in bucket order.
    struct Entry {
        Bounds Tight;
        uint32_t Item;
        uint32_t Bucket;
    };
    // Four floats, the last unused: boxes around cells are tested and merged on all axes at once.
    using Lanes = float __attribute__((vector_size(16)));
    using Mask = int32_t __attribute__((vector_size(16)));  // all bits of a lane set, or none
    // The box around the tight boxes listed in one bucket (dense mode with crowded cells).
    struct CellBounds {
        Lanes Lo, Hi;
    };
    // A neighbour of a cell: coordinate offsets and, in dense mode, the bucket offset.
    struct Offset {
        int32_t X, Y, Z;
        std::ptrdiff_t Bucket;
    };

    // Cell coordinates stay within +-MaxCellCoordinate (further items are kept apart), so a
    // truncating conversion corrected for negatives is an exact floor, and much cheaper.
    static int32_t Floor(float v) {
        const int32_t i = static_cast<int32_t>(v);
        return i - (v < static_cast<float>(i) ? 1 : 0);
    }
    Cell CellOf(const Vector3& p) const {
        return {Floor((p.x - origin_.x) * inverse_), Floor((p.y - origin_.y) * inverse_),
                Floor((p.z - origin_.z) * inverse_)};
    }
    Cell ClampedCellOf(const Vector3& p) const;
    bool InRange(const Cell& c) const {
        return c.X >= minCell_.X && c.X <= maxCell_.X && c.Y >= minCell_.Y && c.Y <= maxCell_.Y &&
               c.Z >= minCell_.Z && c.Z <= maxCell_.Z;
    }
    // The bucket of cell c in the block of class k (which must have listed items). Dense mode:
    // only for cells inside [minCell_, maxCell_] (minCell_ is 0, 0, 0 then); the first row of
    // each layer and the first cell of each row are guards, and a guard layer ends the block
    // (unless the grid is flat).
    std::size_t Bucket(const Cell& c, std::size_t k) const {
        if (dense_) return classBase_[k] + DenseIndex(c);
        uint32_t h = static_cast<uint32_t>(c.X) * 73856093u ^ static_cast<uint32_t>(c.Y) * 19349663u ^
                     static_cast<uint32_t>(c.Z) * 83492791u;
        h *= 2654435761u;
        return classBase_[k] + ((h >> 7) & classMask_[k]);
    }
    // Dense mode: the bucket of cell c within a block.
    std::size_t DenseIndex(const Cell& c) const {
        return (static_cast<std::size_t>(c.Y) * dims_[2] + static_cast<std::size_t>(c.Z + 1)) * dims_[0] +
               static_cast<std::size_t>(c.X + 1);
    }
    // Calls f(entryIndex) for the entries of class k listed in cell c (which must be in range).
    template <class F>
    void ForEntriesIn(const Cell& c, std::size_t k, F&& f) const {
        const std::size_t b = Bucket(c, k);
        for (uint32_t p = bucketStart_[b], end = bucketStart_[b + 1]; p < end; ++p)
            if (dense_ || entryCell_[p] == c) f(p);
    }
    bool Meet(std::size_t a, std::size_t b) const { return (meets_[a] >> b) & 1u; }
    // The entries of class k: [classFirst_[k], classFirst_[k] + classListed_[k]).
    uint32_t ClassBegin(std::size_t k) const { return classFirst_[k]; }
    uint32_t ClassEnd(std::size_t k) const { return classFirst_[k] + classListed_[k]; }
    // The wide items' own grid is called through these, so that its calls do not instantiate the
    // templates again for each nesting.
    using PairCallback = void (*)(void* context, uint32_t i, uint32_t j);
    using RayCallback = float (*)(void* context, uint32_t i);
    void ForEachPairIndirect(PairCallback callback, void* context) const;
    float QueryRayIndirect(const Vector3& origin, const Vector3& direction, float maxDistance, RayCallback callback,
                           void* context) const;

    // The build behind both forms; cellBox(i) gives item i's cell box.
    template <class CellBox>
    void BuildWith(std::size_t count, CellBox cellBox, std::span<const Bounds> tight, float cellSize,
                   std::span<const uint8_t> classes, std::span<const uint64_t> meets);

    template <class Visit>
    void PairsWithCells(uint32_t item, std::size_t k, const Bounds& tight, Visit& visit) const;
    // Listed entries of class a with those of class b (a itself or one after it).
    template <class Test>
    void DensePairs(std::size_t a, std::size_t b, Test& test) const;
    // DensePairs for crowded cells: neighbouring cells, and then items, are skipped against the
    // box around a cell's entries. Out of line, so that DensePairs' loops stay as they were.
    template <class Test>
    __attribute__((noinline)) void BoundedPairs(std::size_t a, std::size_t b, Test& test) const;
    // The low and high corners of a tight box, each corner rounded as in Bounds::Min and Max.
    static CellBounds Corners(const Bounds& b) {
        Lanes c;
        __builtin_memcpy(&c, &b.Center, sizeof(c));  // x, y, z and the extents' x, unused
        const Lanes e{b.Extents.x, b.Extents.y, b.Extents.z, 0.0f};
        return {c - e, c + e};
    }
    static Lanes Min(Lanes a, Lanes b) { return a < b ? a : b; }  // b where a is NaN
    static Lanes Max(Lanes a, Lanes b) { return a > b ? a : b; }
    // Whether the boxes lie further apart than the margin on some axis (never for NaN). With a
    // margin of Margin(k), where no corner of either box is further than k from the origin on
    // any axis, no tight box within one can pass the overlap test with one within the other:
    // the roundings of that test (|ca - cb| <= ea + eb) and of the corners come to less than
    // ten roundings of k (each at most k / 2^24), the margin is over a hundred.
    static bool Apart(const CellBounds& a, const CellBounds& b, float margin) {
        const Mask apart = (a.Hi + margin < b.Lo) | (b.Hi + margin < a.Lo);
        return (apart[0] | apart[1] | apart[2]) != 0;
    }
    static float Margin(float k) { return 1.0e-5f * k; }
    // Calls f(b) for each bucket b in [from, to) with entries, in order.
    template <class F>
    void ForOccupied(std::size_t from, std::size_t to, F&& f) const;
    template <class Test>
    void HashedPairs(std::size_t a, std::size_t b, Test& test) const;

    float cellSize_ = 1.0f;
    float inverse_ = 1.0f;
    Vector3 origin_;
    std::size_t itemCount_ = 0;
    bool dense_ = false;
    std::size_t dims_[3] = {0, 0, 0};  // dense mode: cells along x, y, z, guards included
    std::size_t bucketCount_ = 0;
    LargeArray<uint32_t> bucketStart_;  // bucketCount_ + 1 offsets into entries_
    // Classes: which meet, the first bucket of each class's block (hashed mode: and its size - 1),
    // its listed items and where they start among the entries; the classes that have any.
    std::vector<uint64_t> meets_;
    std::vector<std::size_t> classBase_, classMask_;
    std::vector<uint32_t> classListed_, classFirst_;
    std::vector<uint8_t> listedClasses_;
    uint64_t listedMask_ = 0;  // bit k: class k has listed items
    LargeArray<Entry> entries_;
    LargeArray<Cell> entryCell_;  // hashed mode: the cell of each entry
    // Dense mode with many entries per bucket: the box around each bucket's entries (empty:
    // infinitely inside out, apart from everything), and the margin for the listed items.
    bool bounded_ = false;
    LargeArray<CellBounds> cellBounds_;
    float boundsMargin_ = 0.0f;
    // The neighbours that come after a cell; in dense mode the rows after it (the cells
    // at x - 1, x, x + 1 of each).
    std::vector<Offset> forward_;
    Cell minCell_{0, 0, 0}, maxCell_{-1, -1, -1};
    Bounds extent_;  // of the listed items' cell boxes

    // Items wider than a cell (their cell boxes and tight boxes), and their own grid when many.
    std::vector<uint32_t> wide_;
    std::vector<Bounds> wideBox_, wideTight_;
    std::vector<uint8_t> wideClass_;
    std::unique_ptr<BroadphaseGrid> wideGrid_;
    // Items too far out or not finite.
    std::vector<uint32_t> far_;
    std::vector<Bounds> farTight_;
    std::vector<uint8_t> farClass_;

    // Many items: the listed items in entry order, kept for the next build (and the last
    // build's, while building); empty after a build that did not place in the last order. With
    // it, a bit per item for the items its build listed (and the last one's, while building).
    LargeArray<uint32_t> order_, lastOrder_;
    bool lastOrderHolds_ = true;
    std::vector<uint64_t> listedBits_, lastListedBits_;
    // Scratch kept between builds to avoid reallocating.
    LargeArray<uint32_t> itemBucket_;
    LargeArray<uint8_t> bucketCounts_;
};

template <class Visit>
void BroadphaseGrid::PairsWithCells(uint32_t item, std::size_t k, const Bounds& tight, Visit& visit) const {
    auto test = [&](uint32_t p) {
        const Entry& e = entries_[p];
        if (!tight.Intersects(e.Tight)) return;
        if (item < e.Item) visit(item, e.Item);
        else visit(e.Item, item);
    };
    if (entries_.empty() || !(meets_[k] & listedMask_)) return;
    // A listed item touching the tight box has its centre within half a cell of it (listed
    // boxes are narrower than a cell). The tight box, not the cell box: an item that jumped far
    // has a cell box across the world, but only its tight box can touch anything.
    const Vector3 margin{0.5f * cellSize_, 0.5f * cellSize_, 0.5f * cellSize_};
    const Cell lo = ClampedCellOf(tight.Min() - margin), hi = ClampedCellOf(tight.Max() + margin);
    const int64_t cells = int64_t(hi.X - lo.X + 1) * (hi.Y - lo.Y + 1) * (hi.Z - lo.Z + 1);
    // Crowded cells: the box is tested against each cell's entries' box first.
    const CellBounds box = Corners(tight);
    const float apartBy = std::max(boundsMargin_, Margin(std::max({std::fabs(box.Lo[0]), std::fabs(box.Lo[1]),
                                                                  std::fabs(box.Lo[2]), std::fabs(box.Hi[0]),
                                                                  std::fabs(box.Hi[1]), std::fabs(box.Hi[2])})));
    for (const uint8_t other : listedClasses_) {
        if (!Meet(k, other)) continue;
        if (cells > MaxCellsPerQuery || cells > static_cast<int64_t>(classListed_[other])) {
            for (uint32_t p = ClassBegin(other), end = ClassEnd(other); p < end; ++p) test(p);
            continue;
        }
        for (int32_t y = lo.Y; y <= hi.Y; ++y)
            for (int32_t z = lo.Z; z <= hi.Z; ++z) {
                if (dense_) {
                    // The cells of a row are one range of entries; crowded ones are passed over
                    // when their entries lie apart from the tight box.
                    const std::size_t row = classBase_[other] + DenseIndex({lo.X, y, z});
                    const std::size_t width = static_cast<std::size_t>(hi.X - lo.X) + 1;
                    if (bounded_) {
                        for (std::size_t n = row; n < row + width; ++n) {
                            if (Apart(box, cellBounds_[n], apartBy)) continue;
                            for (uint32_t p = bucketStart_[n], end = bucketStart_[n + 1]; p < end; ++p) test(p);
                        }
                        continue;
                    }
                    const uint32_t end = bucketStart_[row + width];
                    for (uint32_t p = bucketStart_[row]; p < end; ++p) test(p);
                    continue;
                }
                for (int32_t x = lo.X; x <= hi.X; ++x) ForEntriesIn({x, y, z}, other, test);
            }
    }
}

template <class Test>
void BroadphaseGrid::DensePairs(std::size_t a, std::size_t b, Test& test) const {
    // The cells of a row are consecutive, so each neighbouring row is one range of entries.
    const Entry* entries = entries_.data();
    const uint32_t* start = bucketStart_.data();
    const uint32_t begin = ClassBegin(a), end = ClassEnd(a);
    if (a == b) {
        // Each cell with the rest of itself, the next cell in its row and the neighbours after it.
        for (uint32_t p = begin; p < end; ++p) {
            const Entry& e = entries[p];
            const std::size_t c = e.Bucket;
            for (uint32_t q = p + 1, last = start[c + 2]; q < last; ++q) test(e, entries[q]);
            for (const Offset& o : forward_) {
                const std::size_t n = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(c) + o.Bucket);
                for (uint32_t q = start[n - 1], last = start[n + 2]; q < last; ++q) test(e, entries[q]);
            }
        }
        return;
    }
    // Two classes: each entry of a with b's entries in its own cell and the neighbours after it,
    // each entry of b with a's entries in the neighbours after it: every neighbouring pair once.
    auto half = [&](uint32_t from, uint32_t to, std::ptrdiff_t shift, std::size_t own) {
        for (uint32_t p = from; p < to; ++p) {
            const Entry& e = entries[p];
            const std::size_t c = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(e.Bucket) + shift);
            for (uint32_t q = start[c + own], last = start[c + 2]; q < last; ++q) test(e, entries[q]);
            for (const Offset& o : forward_) {
                const std::size_t n = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(c) + o.Bucket);
                for (uint32_t q = start[n - 1], last = start[n + 2]; q < last; ++q) test(e, entries[q]);
            }
        }
    };
    const std::ptrdiff_t shift =
        static_cast<std::ptrdiff_t>(classBase_[b]) - static_cast<std::ptrdiff_t>(classBase_[a]);
    half(begin, end, shift, 0);
    half(ClassBegin(b), ClassEnd(b), -shift, 1);
}

template <class Test>
void BroadphaseGrid::BoundedPairs(std::size_t a, std::size_t b, Test& test) const {
    const Entry* entries = entries_.data();
    const uint32_t* start = bucketStart_.data();
    const CellBounds* bounds = cellBounds_.data();
    const float margin = boundsMargin_;
    // The box around the entries of buckets [from, to) (apart from everything when empty).
    auto around = [&](std::size_t from, std::size_t to) {
        CellBounds box = bounds[from];
        for (std::size_t n = from + 1; n < to; ++n) box = {Min(bounds[n].Lo, box.Lo), Max(bounds[n].Hi, box.Hi)};
        return box;
    };
    // The neighbouring ranges of one cell: the next cell of its row (with the cell itself when
    // pairing two classes) and the three cells of each row after it.
    struct Range {
        uint32_t Begin, End;
        CellBounds Box;
    };
    Range ranges[8];
    // Each occupied cell of class k with the ranges of the other block (its buckets `shift`
    // away): `own` 0 takes the other's entries of the same cell too, and `self` pairs the cell's
    // entries with each other.
    const std::size_t block = dims_[0] * dims_[1] * dims_[2];
    auto half = [&](std::size_t k, std::ptrdiff_t shift, std::size_t own, bool self) {
        ForOccupied(classBase_[k], classBase_[k] + block, [&](std::size_t cell) {
            const uint32_t runEnd = start[cell + 1];
            const CellBounds mine = bounds[cell];
            const std::size_t c = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(cell) + shift);
            std::size_t count = 0;
            auto add = [&](std::size_t first, std::size_t last) {
                Range& r = ranges[count];
                r.Box = around(first, last);
                r.Begin = start[first];
                r.End = start[last];
                count += Apart(mine, r.Box, margin) ? 0 : 1;
            };
            add(c + own, c + 2);
            for (const Offset& o : forward_) {
                const std::size_t n = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(c) + o.Bucket);
                add(n - 1, n + 2);
            }
            if (count == 0 && !self) return;
            for (uint32_t p = start[cell]; p < runEnd; ++p) {
                const Entry& e = entries[p];
                if (self)
                    for (uint32_t q = p + 1; q < runEnd; ++q) test(e, entries[q]);
                if (count == 0) continue;
                const CellBounds box = Corners(e.Tight);
                for (std::size_t r = 0; r < count; ++r) {
                    if (Apart(box, ranges[r].Box, margin)) continue;
                    for (uint32_t q = ranges[r].Begin, last = ranges[r].End; q < last; ++q) test(e, entries[q]);
                }
            }
        });
    };
    if (a == b) {
        half(a, 0, 1, true);
        return;
    }
    const std::ptrdiff_t shift =
        static_cast<std::ptrdiff_t>(classBase_[b]) - static_cast<std::ptrdiff_t>(classBase_[a]);
    half(a, shift, 0, false);
    half(b, -shift, 1, false);
}

template <class F>
void BroadphaseGrid::ForOccupied(std::size_t from, std::size_t to, F&& f) const {
    // A bucket has entries when its start differs from the next one's; four compared at a time.
    const uint32_t* start = bucketStart_.data();
    std::size_t n = from;
#if defined(__SSE2__)
    for (; n + 4 <= to; n += 4) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + n));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + n + 1));
        unsigned mask = ~static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(here, next)))) & 15u;
        for (; mask != 0; mask &= mask - 1) f(n + static_cast<std::size_t>(__builtin_ctz(mask)));
    }
#endif
    for (; n < to; ++n)
        if (start[n] != start[n + 1]) f(n);
}

template <class Test>
void BroadphaseGrid::HashedPairs(std::size_t a, std::size_t b, Test& test) const {
    auto forward = [&](uint32_t p, std::size_t other) {
        const Cell c = entryCell_[p];
        for (const Offset& o : forward_) {
            const Cell n{c.X + o.X, c.Y + o.Y, c.Z + o.Z};
            if (!InRange(n)) continue;
            ForEntriesIn(n, other, [&](uint32_t q) { test(entries_[p], entries_[q]); });
        }
    };
    if (a == b) {
        for (uint32_t p = ClassBegin(a), end = ClassEnd(a); p < end; ++p) {
            const Cell c = entryCell_[p];
            for (uint32_t q = p + 1, last = bucketStart_[entries_[p].Bucket + 1]; q < last; ++q)
                if (entryCell_[q] == c) test(entries_[p], entries_[q]);
            forward(p, a);
        }
        return;
    }
    for (uint32_t p = ClassBegin(a), end = ClassEnd(a); p < end; ++p) {
        ForEntriesIn(entryCell_[p], b, [&](uint32_t q) { test(entries_[p], entries_[q]); });
        forward(p, b);
    }
    for (uint32_t p = ClassBegin(b), end = ClassEnd(b); p < end; ++p) forward(p, a);
}

template <class Visit>
void BroadphaseGrid::ForEachPair(Visit&& visit) const {
    auto test = [&](const Entry& a, const Entry& b) {
        if (!a.Tight.Intersects(b.Tight)) return;
        if (a.Item < b.Item) visit(a.Item, b.Item);
        else visit(b.Item, a.Item);
    };
    // Listed items: each class that meets itself within its block, each two classes that meet
    // through each other's blocks.
    for (std::size_t i = 0; i < listedClasses_.size(); ++i)
        for (std::size_t j = i; j < listedClasses_.size(); ++j) {
            const std::size_t a = listedClasses_[i], b = listedClasses_[j];
            if (!Meet(a, b)) continue;
            if (bounded_) BoundedPairs(a, b, test);
            else if (dense_) DensePairs(a, b, test);
            else HashedPairs(a, b, test);
        }
    // Wide items: with the listed items through the cells they reach, then with each other.
    for (std::size_t w = 0; w < wide_.size(); ++w)
        PairsWithCells(wide_[w], wideClass_[w], wideTight_[w], visit);
    if (wideGrid_) {
        auto mapped = [&](uint32_t i, uint32_t j) {
            const uint32_t a = wide_[i], b = wide_[j];
            if (a < b) visit(a, b);
            else visit(b, a);
        };
        wideGrid_->ForEachPairIndirect(
            [](void* context, uint32_t i, uint32_t j) { (*static_cast<decltype(mapped)*>(context))(i, j); }, &mapped);
    } else {
        for (std::size_t i = 0; i < wide_.size(); ++i)
            for (std::size_t j = i + 1; j < wide_.size(); ++j) {
                if (!Meet(wideClass_[i], wideClass_[j]) || !wideTight_[i].Intersects(wideTight_[j])) continue;
                if (wide_[i] < wide_[j]) visit(wide_[i], wide_[j]);
                else visit(wide_[j], wide_[i]);
            }
    }
    // Far items: with everything of the classes they meet.
    for (std::size_t f = 0; f < far_.size(); ++f) {
        const uint32_t i = far_[f];
        const std::size_t k = farClass_[f];
        const Bounds& t = farTight_[f];
        auto pair = [&](uint32_t j, const Bounds& other) {
            if (!t.Intersects(other)) return;
            if (i < j) visit(i, j);
            else visit(j, i);
        };
        for (const uint8_t other : listedClasses_)
            if (Meet(k, other))
                for (uint32_t p = ClassBegin(other), end = ClassEnd(other); p < end; ++p)
                    pair(entries_[p].Item, entries_[p].Tight);
        for (std::size_t w = 0; w < wide_.size(); ++w)
            if (Meet(k, wideClass_[w])) pair(wide_[w], wideTight_[w]);
        for (std::size_t g = f + 1; g < far_.size(); ++g)
            if (Meet(k, farClass_[g])) pair(far_[g], farTight_[g]);
    }
}

template <class Visit>
float BroadphaseGrid::QueryRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                               Visit&& visit) const {
    float limit = maxDistance;
    for (uint32_t i : far_) limit = visit(i);
    if (wideGrid_) {
        auto mapped = [&](uint32_t i) { return limit = visit(wide_[i]); };
        limit = wideGrid_->QueryRayIndirect(
            origin, direction, limit,
            [](void* context, uint32_t i) { return (*static_cast<decltype(mapped)*>(context))(i); }, &mapped);
    } else {
        for (uint32_t i : wide_) limit = visit(i);
    }
    if (entries_.empty()) return limit;

    // Clip the ray to the listed items' boxes.
    const Vector3 lo = extent_.Min(), hi = extent_.Max();
    float t0 = 0.0f, t1 = limit;
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(direction[k]) < 1e-12f) {
            if (origin[k] < lo[k] || origin[k] > hi[k]) return limit;
            continue;
        }
        float a = (lo[k] - origin[k]) / direction[k], b = (hi[k] - origin[k]) / direction[k];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return limit;
    }

    // Walk the cells along the ray; an item reaching a cell has its centre in it or a neighbour.
    Cell cell = ClampedCellOf(origin + direction * t0);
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
    auto offer = [&](uint32_t p) { limit = visit(entries_[p].Item); };
    // Offers the entries of the cells lo..hi (clamped to the grid), each row as one range per
    // class in dense mode.
    auto offerCells = [&](Cell lo, Cell hi) {
        lo = {std::max(lo.X, minCell_.X), std::max(lo.Y, minCell_.Y), std::max(lo.Z, minCell_.Z)};
        hi = {std::min(hi.X, maxCell_.X), std::min(hi.Y, maxCell_.Y), std::min(hi.Z, maxCell_.Z)};
        if (lo.X > hi.X) return;
        for (int32_t y = lo.Y; y <= hi.Y; ++y)
            for (int32_t z = lo.Z; z <= hi.Z; ++z) {
                if (dense_) {
                    const std::size_t row = DenseIndex({lo.X, y, z}), width = static_cast<std::size_t>(hi.X - lo.X) + 1;
                    for (const uint8_t k : listedClasses_) {
                        const std::size_t b = classBase_[k] + row;
                        for (uint32_t p = bucketStart_[b], end = bucketStart_[b + width]; p < end; ++p) offer(p);
                    }
                } else {
                    for (const uint8_t k : listedClasses_)
                        for (int32_t x = lo.X; x <= hi.X; ++x) ForEntriesIn({x, y, z}, k, offer);
                }
            }
    };
    // The cells around the current one; each step offers only the slice of cells it brings in,
    // so the walk offers each nearby cell once.
    offerCells({cell.X - 1, cell.Y - 1, cell.Z - 1}, {cell.X + 1, cell.Y + 1, cell.Z + 1});
    for (;;) {
        int axis = tMax[0] < tMax[1] ? (tMax[0] < tMax[2] ? 0 : 2) : (tMax[1] < tMax[2] ? 1 : 2);
        if (tMax[axis] > std::min(t1, limit)) return limit;
        *c[axis] += step[axis];
        if (*c[axis] < cmin[axis] || *c[axis] > cmax[axis]) return limit;
        tMax[axis] += tDelta[axis];
        Cell lo{cell.X - 1, cell.Y - 1, cell.Z - 1}, hi{cell.X + 1, cell.Y + 1, cell.Z + 1};
        int32_t* l[3] = {&lo.X, &lo.Y, &lo.Z};
        int32_t* h[3] = {&hi.X, &hi.Y, &hi.Z};
        *l[axis] = *h[axis] = *c[axis] + step[axis];
        offerCells(lo, hi);
    }
}

}  // namespace deckstar
