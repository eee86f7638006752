/*
 * Serves small blocks from size classes, with one mutex per pool. A request takes the slot its
 * class freed last, else the next unused slot of the class's chunk, else the start of a new chunk
 * cut from a region. Blocks carry no header, so Free finds the class from the size alone and needs
 * the size given to Allocate. Regions go back only in the destructor.
 */
#include "platform/core/PoolAllocator.h"

#include <new>

namespace deckstar {

PoolAllocator::~PoolAllocator() {
    for (void* region : regions_) LargePages::Free(region, RegionBytes);
}

char* PoolAllocator::TakeChunk() {
    if (regionNext_ == regionEnd_) {
        regions_.reserve(regions_.size() + 1);  // may throw before the region is taken
        char* region = static_cast<char*>(LargePages::Allocate(RegionBytes));
        regions_.push_back(region);
        regionNext_ = region;
        regionEnd_ = region + RegionBytes;
    }
    char* chunk = regionNext_;
    regionNext_ += ChunkBytes;
    return chunk;
}

void* PoolAllocator::Allocate(std::size_t size) {
    if (size > MaxPooledSize) return ::operator new(size);
    // For 40 bytes the index is (40 + 15) / 16 - 1 = 2 and the slot 48 bytes. Size 0 counts as 1,
    // since ClassOf(0) would wrap around.
    const std::size_t index = ClassOf(size == 0 ? 1 : size);
    const std::size_t slot = (index + 1) * Granularity;
    std::lock_guard lock(mutex_);
    SizeClass& c = classes_[index];
    if (FreeSlot* reused = c.Free) {
        c.Free = reused->Next;
        return reused;
    }
    // Also true for a class without a chunk, where both pointers are null. A tail shorter than a
    // slot is abandoned: 48-byte slots leave 16 of 65536 bytes.
    if (static_cast<std::size_t>(c.End - c.Next) < slot) {
        char* chunk = TakeChunk();
        c.Next = chunk;
        c.End = chunk + ChunkBytes;
    }
    void* block = c.Next;
    c.Next += slot;
    return block;
}

void PoolAllocator::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > MaxPooledSize) {
        ::operator delete(block);
        return;
    }
    SizeClass& c = classes_[ClassOf(size == 0 ? 1 : size)];
    std::lock_guard lock(mutex_);
    // The link lives in the freed block itself, which fits because the smallest slot is 16 bytes.
    c.Free = ::new (block) FreeSlot{c.Free};
}

std::size_t PoolAllocator::ChunkBytesHeld() const {
    std::lock_guard lock(mutex_);
    // Every region but the newest is carved up whole.
    return regions_.size() * RegionBytes - static_cast<std::size_t>(regionEnd_ - regionNext_);
}

PoolAllocator& PoolAllocator::Objects() {
    static PoolAllocator* pool = new PoolAllocator();
    return *pool;
}

PoolAllocator& PoolAllocator::Components() {
    static PoolAllocator* pool = new PoolAllocator();
    return *pool;
}

PoolAllocator& PoolAllocator::Transforms() {
    static PoolAllocator* pool = new PoolAllocator();
    return *pool;
}

void* PoolAllocator::New(PoolAllocator& pool, std::size_t size) {
    if constexpr (Pooling) return pool.Allocate(size);
    else return ::operator new(size);
}

// Pooling is fixed at compile time, so this takes the same branch as New and the block returns to
// its own allocator.
void PoolAllocator::Delete(PoolAllocator& pool, void* block, std::size_t size) noexcept {
    if constexpr (Pooling) pool.Free(block, size);
    else ::operator delete(block, size);
}

}  // namespace deckstar
