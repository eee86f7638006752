#include "platform/physics/BroadphaseGrid.h"

#include <algorithm>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace deckstar {

namespace {

// Cells further out than this would overflow the integer grid; such items are kept apart.
constexpr float MaxCellCoordinate = 1.0e9f;
// A listed item is at most this part of a cell wide, so two touching items have their centres
// in neighbouring cells even after rounding.
constexpr float ListedWidth = 0.98f;
// From this many listed items on, the build goes in the order of the last one while the items
// keep their numbers, and finds the buckets by the last build's cells while those hold.
constexpr std::size_t ReorderFrom = 32768;
// From this many listed items per occupied bucket on (and no more buckets than items), the
// buckets get boxes around their entries.
constexpr std::size_t CrowdedCells = 2;

// Where a grid's cells lie: a point's cell counts from the origin in cells of 1 / Inverse,
// clamped to [0, Max] on each axis; in dense mode a block's buckets run along x, then z, then
// y, D0 and D2 buckets wide (guards included). Points inside the grid's extent lie in [0, Max]
// but for rounding: a truncation clamped to the range is their floor.
struct CellLayout {
    Vector3 Origin;
    float Inverse;
    int32_t MaxX, MaxY, MaxZ;
    std::size_t D0, D2;

    __attribute__((always_inline)) int32_t Along(float v, float origin, int32_t max) const {
        return std::clamp(static_cast<int32_t>((v - origin) * Inverse), 0, max);
    }
    // The bucket of p's cell in the dense block whose first listed cell is bucket base.
    __attribute__((always_inline)) std::size_t Bucket(const Vector3& p, std::size_t base) const {
        const auto x = static_cast<std::size_t>(Along(p.x, Origin.x, MaxX));
        const auto y = static_cast<std::size_t>(Along(p.y, Origin.y, MaxY));
        const auto z = static_cast<std::size_t>(Along(p.z, Origin.z, MaxZ));
        return base + (y * D2 + z) * D0 + x;
    }
};

// False for NaN and infinities too.
bool InGridRange(const Vector3& cells) {
    return std::fabs(cells.x) <= MaxCellCoordinate && std::fabs(cells.y) <= MaxCellCoordinate &&
           std::fabs(cells.z) <= MaxCellCoordinate;
}

// A small multiple of the median largest side of extents(i), from a sample of the count items.
template <class Extents>
float SuggestedCellSize(std::size_t count, Extents extents) {
    if (count == 0) return 1.0f;
    // A sample is enough for the median, and keeps this step cheap for large worlds.
    std::vector<float> sides;
    const std::size_t stride = std::max<std::size_t>(1, count / 512);
    for (std::size_t i = 0; i < count; i += stride) {
        const Vector3 e = extents(i);
        float side = 2.0f * std::max({e.x, e.y, e.z});
        if (std::isfinite(side)) sides.push_back(side);
    }
    if (sides.empty()) return 1.0f;
    std::nth_element(sides.begin(), sides.begin() + sides.size() / 2, sides.end());
    const float size = std::max(2.0f * sides[sides.size() / 2], 1e-3f);
    // Rounded up to a step of an eighth octave: a size that stays put from frame to frame keeps
    // the items in their cells.
    return std::exp2(std::ceil(std::log2(size) * 8.0f) / 8.0f);
}

// sums[i] = counts[0] + ... + counts[i], sixteen at a time.
void PrefixSums(const uint8_t* counts, std::size_t n, uint32_t* sums) {
    std::size_t i = 0;
    uint32_t sum = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i run = zero;  // the sum so far in every lane
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(counts + i));
        // Sums within each half in 16 bits (at most 8 * 255), then the first half's total added
        // to the second.
        __m128i lo = _mm_unpacklo_epi8(bytes, zero), hi = _mm_unpackhi_epi8(bytes, zero);
        lo = _mm_add_epi16(lo, _mm_slli_si128(lo, 2));
        hi = _mm_add_epi16(hi, _mm_slli_si128(hi, 2));
        lo = _mm_add_epi16(lo, _mm_slli_si128(lo, 4));
        hi = _mm_add_epi16(hi, _mm_slli_si128(hi, 4));
        lo = _mm_add_epi16(lo, _mm_slli_si128(lo, 8));
        hi = _mm_add_epi16(hi, _mm_slli_si128(hi, 8));
        const __m128i loTotal = _mm_shufflehi_epi16(lo, 0xFF);
        hi = _mm_add_epi16(hi, _mm_unpackhi_epi64(loTotal, loTotal));
        __m128i* const out = reinterpret_cast<__m128i*>(sums + i);
        _mm_storeu_si128(out, _mm_add_epi32(run, _mm_unpacklo_epi16(lo, zero)));
        _mm_storeu_si128(out + 1, _mm_add_epi32(run, _mm_unpackhi_epi16(lo, zero)));
        _mm_storeu_si128(out + 2, _mm_add_epi32(run, _mm_unpacklo_epi16(hi, zero)));
        const __m128i last = _mm_add_epi32(run, _mm_unpackhi_epi16(hi, zero));
        _mm_storeu_si128(out + 3, last);
        run = _mm_shuffle_epi32(last, 0xFF);
    }
    sum = static_cast<uint32_t>(_mm_cvtsi128_si32(run));
#endif
    for (; i < n; ++i) {
        sum += counts[i];
        sums[i] = sum;
    }
}

// The buckets counted at least once (a bucket passing 255 items may look empty), sixteen at a
// time.
std::size_t Occupied(const uint8_t* counts, std::size_t n) {
    std::size_t empty = 0, i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(counts + i));
        empty += static_cast<std::size_t>(__builtin_popcount(
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)))));
    }
#endif
    for (; i < n; ++i) empty += counts[i] == 0 ? 1u : 0u;
    return n - empty;
}

}  // namespace

float BroadphaseGrid::SuggestCellSize(std::span<const Bounds> boxes) {
    return SuggestedCellSize(boxes.size(), [&](std::size_t i) { return boxes[i].Extents; });
}

float BroadphaseGrid::SuggestCellSize(std::span<const Bounds> tight, std::span<const Vector3> padding) {
    return SuggestedCellSize(tight.size(), [&](std::size_t i) { return tight[i].Extents + padding[i]; });
}

BroadphaseGrid::Cell BroadphaseGrid::ClampedCellOf(const Vector3& p) const {
    auto axis = [&](float v, float o, int32_t lo, int32_t hi) {
        float f = (v - o) * inverse_;
        // Clamp before converting: the point may lie far outside the grid (or be infinite).
        f = std::clamp(f, static_cast<float>(lo), static_cast<float>(hi));
        if (!(f == f)) f = static_cast<float>(lo);
        return std::clamp(Floor(f), lo, hi);
    };
    return {axis(p.x, origin_.x, minCell_.X, maxCell_.X), axis(p.y, origin_.y, minCell_.Y, maxCell_.Y),
            axis(p.z, origin_.z, minCell_.Z, maxCell_.Z)};
}

void BroadphaseGrid::ForEachPairIndirect(PairCallback callback, void* context) const {
    ForEachPair([&](uint32_t i, uint32_t j) { callback(context, i, j); });
}

float BroadphaseGrid::QueryRayIndirect(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       RayCallback callback, void* context) const {
    return QueryRay(origin, direction, maxDistance, [&](uint32_t i) { return callback(context, i); });
}

void BroadphaseGrid::Clear() {
    itemCount_ = 0;
    entries_.clear();
    entryCell_.clear();
    forward_.clear();
    wide_.clear();
    wideBox_.clear();
    wideTight_.clear();
    wideClass_.clear();
    far_.clear();
    farTight_.clear();
    farClass_.clear();
    listedClasses_.clear();
    listedMask_ = 0;
    dense_ = false;
    bounded_ = false;
    bucketCount_ = 1;
    bucketStart_.assign(2, 0);
    origin_ = {};
    minCell_ = {0, 0, 0};
    maxCell_ = {-1, -1, -1};
}

void BroadphaseGrid::Build(std::span<const Bounds> cellBoxes, std::span<const Bounds> tightBoxes,
                           float cellSize) {
    static const std::vector<uint8_t> none;
    static const std::vector<uint64_t> oneClass{1};
    Build(cellBoxes, tightBoxes, cellSize, none, oneClass);
}

void BroadphaseGrid::Build(std::span<const Bounds> cellBoxes, std::span<const Bounds> tightBoxes,
                           float cellSize, std::span<const uint8_t> classes, std::span<const uint64_t> meets) {
    BuildWith(
        cellBoxes.size(), [&](std::size_t i) { return cellBoxes[i]; },
        tightBoxes.size() == cellBoxes.size() ? tightBoxes : cellBoxes, cellSize, classes, meets);
}

void BroadphaseGrid::BuildPadded(std::span<const Bounds> tight, std::span<const Vector3> padding, float cellSize,
                                 std::span<const uint8_t> classes, std::span<const uint64_t> meets) {
    BuildWith(
        tight.size(), [&](std::size_t i) { return Bounds{tight[i].Center, tight[i].Extents + padding[i]}; }, tight,
        cellSize, classes, meets);
}

template <class CellBox>
void BroadphaseGrid::BuildWith(std::size_t count, CellBox cellBox, std::span<const Bounds> tight, float cellSize,
                               std::span<const uint8_t> classes, std::span<const uint64_t> meets) {
    // Entries are overwritten below; keeping the old ones spares zeroing them every frame.
    // So are the bucket starts, put back once the buckets are counted.
    decltype(entries_) keep;
    keep.swap(entries_);
    decltype(bucketStart_) starts;
    starts.swap(bucketStart_);
    // The last build's cell geometry. Most frames it holds again (the cell size sits on a step
    // of an eighth octave, the origin stays while it can, see below). With many items, pass 1
    // then finds each listed item's bucket by it while the box is at hand, and pass 2 need not
    // read the boxes again from the far caches. Whether it held is known once pass 1 has the
    // extent.
    const bool lastDense = dense_;
    const float lastCellSize = cellSize_;
    const CellLayout last{origin_, inverse_, maxCell_.X, maxCell_.Y, maxCell_.Z, dims_[0], dims_[2]};
    const uint64_t lastListed = listedMask_;
    std::size_t lastBase[MaxClasses] = {};
    for (std::size_t k = 0; k < std::min(classBase_.size(), MaxClasses); ++k)
        lastBase[k] = classBase_[k] + dims_[0] + 1;
    Clear();
    entries_.swap(keep);
    cellSize_ = cellSize > 0.0f && std::isfinite(cellSize) ? cellSize : 1.0f;
    inverse_ = 1.0f / cellSize_;
    itemCount_ = count;
    const std::size_t classCount = std::clamp<std::size_t>(meets.size(), 1, MaxClasses);
    meets_.assign(classCount, 0);
    for (std::size_t k = 0; k < std::min(meets.size(), classCount); ++k) meets_[k] = meets[k];
    if (meets.empty()) meets_[0] = 1;
    const bool classed = classes.size() == itemCount_;
    // Out-of-range classes count as the last one.
    auto classOf = [&](std::size_t i) -> uint8_t {
        return classed ? static_cast<uint8_t>(std::min<std::size_t>(classes[i], classCount - 1)) : 0;
    };
    classListed_.assign(classCount, 0);
    classFirst_.assign(classCount, 0);
    classBase_.assign(classCount, 0);
    classMask_.assign(classCount, 0);

    // Pass 1: sort the items into listed, wide and far ones; the listed ones give the grid's
    // origin (their low corner) and extent. A listed item's bucket slot holds its bucket by the
    // last build's geometry when that may hold (many items, a dense grid of the same cell size),
    // else Waiting plus its class.
    constexpr uint32_t NotListed = std::numeric_limits<uint32_t>::max();
    constexpr uint32_t Waiting = NotListed - MaxClasses;
    const bool guess = itemCount_ >= ReorderFrom && lastDense && lastCellSize == cellSize_;
    const float widest = 0.5f * ListedWidth * cellSize_;
    itemBucket_.resize(itemCount_);
    uint32_t* const slots = itemBucket_.data();
    uint32_t listedOf[MaxClasses] = {};
    std::size_t listed = 0;
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    Vector3 lo{Infinity, Infinity, Infinity}, hi{-Infinity, -Infinity, -Infinity};
    auto sortItems = [&](auto guessing) __attribute__((always_inline)) {
        for (std::size_t i = 0; i < itemCount_; ++i) {
            const Bounds b = cellBox(i);
            const Vector3 bl = b.Min(), bh = b.Max();
            if (!InGridRange(bl * inverse_) || !InGridRange(bh * inverse_)) {
                far_.push_back(static_cast<uint32_t>(i));
                farTight_.push_back(tight[i]);
                farClass_.push_back(classOf(i));
                slots[i] = NotListed;
                continue;
            }
            if (b.Extents.x > widest || b.Extents.y > widest || b.Extents.z > widest) {
                wide_.push_back(static_cast<uint32_t>(i));
                wideBox_.push_back(b);
                wideTight_.push_back(tight[i]);
                wideClass_.push_back(classOf(i));
                slots[i] = NotListed;
                continue;
            }
            const uint8_t k = classOf(i);
            if constexpr (decltype(guessing)::value)
                slots[i] = static_cast<uint32_t>(last.Bucket(tight[i].Center, lastBase[k]));
            else
                slots[i] = Waiting + k;
            ++listedOf[k];
            ++listed;
            lo = {std::min(lo.x, bl.x), std::min(lo.y, bl.y), std::min(lo.z, bl.z)};
            hi = {std::max(hi.x, bh.x), std::max(hi.y, bh.y), std::max(hi.z, bh.z)};
        }
    };
    if (guess) sortItems(std::true_type{});
    else sortItems(std::false_type{});
    for (std::size_t k = 0; k < classCount; ++k) classListed_[k] = listedOf[k];
    if (wide_.size() > MaxDirectWide) {
        if (!wideGrid_) wideGrid_ = std::make_unique<BroadphaseGrid>();
        wideGrid_->Build(wideBox_, wideTight_, SuggestCellSize(wideBox_), wideClass_, meets_);
    } else {
        wideGrid_.reset();
    }
    if (listed == 0) {
        entries_.clear();
        order_.clear();
        return;
    }
    // The origin sits on a step of an eighth of a cell below the low corner: the cells of
    // items that stay put do not change while the field's low corner moves a little, and a
    // flat field still fills a single layer of cells. With many items, on an axis where the low
    // corner lies less than a cell above the last build's origin, that origin stays, unless the
    // field would reach into more cells from it: while the lowest item flies away from the
    // origin, the cells stay too.
    const float step = 0.125f * cellSize_, inverseStep = 8.0f * inverse_;
    origin_ = {std::floor(lo.x * inverseStep) * step, std::floor(lo.y * inverseStep) * step,
               std::floor(lo.z * inverseStep) * step};
    if (guess)
        for (int a = 0; a < 3; ++a)
            if (last.Origin[a] <= lo[a] && lo[a] - last.Origin[a] < cellSize_ &&
                Floor((hi[a] - last.Origin[a]) * inverse_) == Floor((hi[a] - origin_[a]) * inverse_))
                origin_[a] = last.Origin[a];
    extent_ = Bounds::FromMinMax(lo, hi);
    minCell_ = {0, 0, 0};
    maxCell_ = CellOf(hi);
    maxCell_ = {std::max(maxCell_.X, 0), std::max(maxCell_.Y, 0), std::max(maxCell_.Z, 0)};

    for (std::size_t k = 0; k < classCount; ++k)
        if (classListed_[k] > 0) {
            listedClasses_.push_back(static_cast<uint8_t>(k));
            listedMask_ |= uint64_t{1} << k;
        }
    const int64_t blocks = static_cast<int64_t>(listedClasses_.size());

    // One bucket per cell (in each class's block) when that array is small next to the items,
    // else hashed cells.
    const int64_t dx = int64_t(maxCell_.X) + 1, dy = int64_t(maxCell_.Y) + 1, dz = int64_t(maxCell_.Z) + 1;
    const int64_t denseLimit = 8 * static_cast<int64_t>(listed) + 256;
    dense_ = dx <= denseLimit && dy <= denseLimit && dz <= denseLimit && dx * dy <= denseLimit &&
             dx * dy * dz <= denseLimit && dx * dy * dz * blocks <= denseLimit + 256 * (blocks - 1);
    if (dense_) {
        // Empty guard cells on both ends of each row, before and after the rows of a layer and
        // after the last layer: every neighbour a cell pairs with exists, inside its block. A
        // flat grid pairs no cells across layers, so its single layer needs no guard layer.
        dims_[0] = static_cast<std::size_t>(dx) + 2;
        dims_[1] = static_cast<std::size_t>(dy) + (dy > 1 ? 1 : 0);
        dims_[2] = static_cast<std::size_t>(dz) + 2;
        const std::size_t block = dims_[0] * dims_[1] * dims_[2];
        bucketCount_ = 0;
        for (const uint8_t k : listedClasses_) {
            classBase_[k] = bucketCount_;
            bucketCount_ += block;
        }
    } else {
        bucketCount_ = 0;
        for (const uint8_t k : listedClasses_) {
            std::size_t buckets = 16;
            while (buckets < classListed_[k] * 2) buckets <<= 1;
            classBase_[k] = bucketCount_;
            classMask_[k] = buckets - 1;
            bucketCount_ += buckets;
        }
    }

    // The neighbours after a cell in (y, z, x) order; a flat grid has none in y. Dense mode
    // pairs whole rows (the next cell of the own row is paired with the cell itself).
    for (int32_t oy = 0; oy <= (dy > 1 ? 1 : 0); ++oy)
        for (int32_t oz = -1; oz <= 1; ++oz) {
            if (oy == 0 && oz < 0) continue;
            if (oz != 0 && dz == 1) continue;
            if (dense_) {
                if (oy == 0 && oz == 0) continue;
                forward_.push_back({0, oy, oz,
                                    (static_cast<std::ptrdiff_t>(oy) * static_cast<std::ptrdiff_t>(dims_[2]) + oz) *
                                        static_cast<std::ptrdiff_t>(dims_[0])});
                continue;
            }
            for (int32_t ox = -1; ox <= 1; ++ox)
                if (!(oy == 0 && oz == 0 && ox <= 0)) forward_.push_back({ox, oy, oz, 0});
        }

    // Each listed item's bucket: of the cell of its tight centre (a tight box lies inside the
    // cell box, so a box reaching a cell still has this centre in that cell or a neighbour).
    // Centres lie inside the extent, so their cells are inside [minCell_, maxCell_].
    const CellLayout layout{origin_, inverse_, maxCell_.X, maxCell_.Y, maxCell_.Z, dims_[0], dims_[2]};
    const Bounds* const boxes = tight.data();
    auto cellOf = [layout](const Vector3& p) __attribute__((always_inline)) {
        return Cell{layout.Along(p.x, layout.Origin.x, layout.MaxX), layout.Along(p.y, layout.Origin.y, layout.MaxY),
                    layout.Along(p.z, layout.Origin.z, layout.MaxZ)};
    };
    // Dense mode: DenseIndex with each class's block and the guards folded into one base.
    std::size_t base[MaxClasses];
    for (std::size_t k = 0; k < classCount; ++k) base[k] = classBase_[k] + dims_[0] + 1;
    const bool dense = dense_;
    auto bucketOf = [&](const Vector3& p, std::size_t k) __attribute__((always_inline)) {
        return static_cast<uint32_t>(dense ? layout.Bucket(p, base[k]) : Bucket(cellOf(p), k));
    };
    // Pass 2: count the buckets, items in their own order. Unless pass 1 found them, the
    // buckets come first (reading the boxes in sequence). The counts take a byte per bucket, a
    // quarter of the memory to clear and to sum; a bucket passing 255 items has them counted
    // again in full words.
    bucketCounts_.assign(bucketCount_, 0);
    uint8_t* const counts = bucketCounts_.data();
    uint32_t overflow = 0;
    const bool guessed = guess && dense && origin_ == last.Origin &&
                         maxCell_ == Cell{last.MaxX, last.MaxY, last.MaxZ} && listedMask_ == lastListed;
    if (!guess) {
        for (std::size_t i = 0; i < itemCount_; ++i) {
            const uint32_t slot = slots[i];
            if (slot != NotListed) slots[i] = bucketOf(boxes[i].Center, slot - Waiting);
        }
    } else if (!guessed) {
        for (std::size_t i = 0; i < itemCount_; ++i)
            if (slots[i] != NotListed) slots[i] = bucketOf(boxes[i].Center, classOf(i));
    }
    // The counts of many items outgrow the nearer caches, so each is asked for a few items ahead.
    // The item count is a local: a byte stored through counts might be the member, which would
    // then be read again after every count, and wait for it whenever the processor guesses so.
    constexpr std::size_t CountAhead = 32;
    const std::size_t items = itemCount_;
    for (std::size_t i = 0; i < items; ++i) {
        if (i + CountAhead < items && slots[i + CountAhead] != NotListed)
            __builtin_prefetch(&counts[slots[i + CountAhead]], 1);
        const uint32_t b = slots[i];
        if (b == NotListed) continue;
        overflow |= ++counts[b] == 0 ? 1u : 0u;
    }
    // Shifted prefix sums: bucketStart_[b + 1] is the write cursor of bucket b while placing,
    // and ends as the start of bucket b + 1.
    starts.swap(bucketStart_);
    bucketStart_.resize(bucketCount_ + 2);
    bucketStart_[0] = bucketStart_[1] = 0;
    uint32_t* const sums = bucketStart_.data() + 2;
    if (!overflow) {
        PrefixSums(counts, bucketCount_, sums);
    } else {
        std::fill_n(sums, bucketCount_, 0u);
        for (std::size_t i = 0; i < itemCount_; ++i)
            if (slots[i] != NotListed) ++sums[slots[i]];
        uint32_t sum = 0;  // a running sum in a register, not a chain of stores and reloads
        for (std::size_t b = 0; b < bucketCount_; ++b) {
            sum += sums[b];
            sums[b] = sum;
        }
    }
    // Cells much larger than the items in them (sized by fast movers' padded boxes, say) hold
    // several entries each that mostly lie apart from their neighbours' ones: boxes around each
    // cell's entries let the pair search pass over whole cells and skip entries. With few items
    // the boxes grow while placing. With many, one pass over the placed entries, bucket by
    // bucket, writes each box once and in order: the array is not filled first, and no box is
    // read back for each entry placed.
    bounded_ = dense && bucketCount_ <= listed && listed >= CrowdedCells * Occupied(counts, bucketCount_);
    const CellBounds emptyBox{{Infinity, Infinity, Infinity, Infinity}, {-Infinity, -Infinity, -Infinity, -Infinity}};
    CellBounds* bounds = nullptr;
    // With many items the grid's arrays leave the caches between builds (see pass 3). They
    // follow the last build's order while it names the same items.
    const bool many = listed >= ReorderFrom;
    const bool followLast = many && lastOrderHolds_;
    lastOrderHolds_ = true;
    if (bounded_) {
        cellBounds_.resize(bucketCount_);
        if (!many) std::fill(cellBounds_.begin(), cellBounds_.end(), emptyBox);
        bounds = cellBounds_.data();
        // Every tight box lies inside its cell box, so inside the extent.
        boundsMargin_ = Margin(std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z), std::fabs(hi.x),
                                         std::fabs(hi.y), std::fabs(hi.z)}));
    }
    // A NaN corner leaves the box as it was (such an item meets nothing).
    auto bound = [&](uint32_t b, const Bounds& box) __attribute__((always_inline)) {
        const CellBounds c = Corners(box);
        bounds[b] = {Min(c.Lo, bounds[b].Lo), Max(c.Hi, bounds[b].Hi)};
    };
    uint32_t* const cursor = bucketStart_.data() + 1;
    entries_.resize(listed);
    Entry* const placed = entries_.data();
    if (!dense) entryCell_.resize(listed);
    if (!followLast) {
        // Pass 3: place the entries straight from the items, growing the cells' boxes if kept.
        // With many items this reads the boxes in order and writes the entries all over; the
        // next build then places everything in item order too, and notes the order it made.
        order_.clear();
        // With many items the entries' lines have left the caches since the last build: each
        // one is asked for, for writing, some items ahead (by its bucket's cursor then).
        constexpr std::size_t PlaceAhead = 192;
        auto placeAll = [&](auto withBounds) __attribute__((always_inline)) {
            for (std::size_t i = 0; i < itemCount_; ++i) {
                if (many && i + PlaceAhead < itemCount_) {
                    const uint32_t next = slots[i + PlaceAhead];
                    if (next != NotListed) __builtin_prefetch(&placed[cursor[next]], 1);
                }
                const uint32_t b = slots[i];
                if (b == NotListed) continue;
                const uint32_t at = cursor[b]++;
                placed[at] = {boxes[i], static_cast<uint32_t>(i), b};
                if (!dense) entryCell_[at] = cellOf(boxes[i].Center);
                if constexpr (decltype(withBounds)::value) bound(b, boxes[i]);
            }
        };
        if (bounded_ && !many) placeAll(std::true_type{});
        else placeAll(std::false_type{});
    } else {
        // Many items, numbered as in the last build: the buckets and entries outgrow the
        // caches, and placing in the items' order would miss on nearly every item. Pass 3
        // places the items in the order of the last build instead: most stay in their cells,
        // so it writes the entries almost in order, asking for the boxes a little ahead. Items
        // new to the grid follow. The slots are only read here: marking the placed ones would
        // write into lines all over them.
        lastOrder_.swap(order_);
        order_.resize(listed);
        uint32_t* const order = order_.data();
        auto place = [&](uint32_t i) __attribute__((always_inline)) {
            const uint32_t b = slots[i];
            const uint32_t at = cursor[b]++;
            placed[at] = {boxes[i], i, b};
            order[at] = i;
            if (!dense) entryCell_[at] = cellOf(boxes[i].Center);
        };
        constexpr std::size_t Ahead = 16;
        const uint32_t* const last = lastOrder_.data();
        // The last order holds each item once, and every item the last build listed (a build that
        // does not place in the last order keeps none: then every item is new).
        const std::size_t previous = lastOrder_.size();
        for (std::size_t k = 0; k < previous; ++k) {
            if (k + Ahead < previous) {
                const uint32_t next = last[k + Ahead];
                if (next < itemCount_) {
                    __builtin_prefetch(&slots[next]);
                    // A box may straddle two cache lines.
                    __builtin_prefetch(&boxes[next]);
                    __builtin_prefetch(reinterpret_cast<const char*>(&boxes[next] + 1) - 1);
                }
            }
            // Half as far ahead, the slot has arrived: the entry's line is asked for, for writing,
            // where its bucket's cursor stands now (it moves on by a few entries at most).
            if (k + Ahead / 2 < previous) {
                const uint32_t next = last[k + Ahead / 2];
                if (next < itemCount_ && slots[next] != NotListed) __builtin_prefetch(&placed[cursor[slots[next]]], 1);
            }
            const uint32_t i = last[k];
            if (i < itemCount_ && slots[i] != NotListed) place(i);
        }
        // Items new to the grid (a collider that was wide or away in the last build, say): listed
        // now and not then, by one bit per item and build, found in one pass in item order.
        const std::size_t words = itemCount_ / 64 + 1;
        listedBits_.swap(lastListedBits_);
        const std::size_t lastWords = previous > 0 ? lastListedBits_.size() : 0;
        listedBits_.resize(words);
        for (std::size_t w = 0; w < words; ++w) {
            const std::size_t first = w * 64, end = std::min(first + 64, itemCount_);
            uint64_t now = 0;
            for (std::size_t i = first; i < end; ++i) now |= uint64_t{slots[i] != NotListed} << (i - first);
            listedBits_[w] = now;
            for (uint64_t fresh = now & ~(w < lastWords ? lastListedBits_[w] : 0); fresh; fresh &= fresh - 1)
                place(static_cast<uint32_t>(first + static_cast<std::size_t>(__builtin_ctzll(fresh))));
        }
    }
    bucketStart_.pop_back();
    if (bounded_ && many) {
        const uint32_t* const start = bucketStart_.data();
        for (std::size_t b = 0; b < bucketCount_; ++b) {
            bounds[b] = emptyBox;
            for (uint32_t p = start[b], end = start[b + 1]; p < end; ++p)
                bound(static_cast<uint32_t>(b), placed[p].Tight);
        }
    }
    for (const uint8_t k : listedClasses_) classFirst_[k] = bucketStart_[classBase_[k]];
}

}  // namespace deckstar
