#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "platform/util/LargePages.h"

namespace deckstar {

// Memory for the engine's many small objects (GameObjects, components). Blocks are grouped by
// size class; each class carves its blocks from chunks of contiguous slots, so objects of one
// kind made one after the other lie next to each other and a per-frame walk over thousands of
// them reads memory the hardware can stream, instead of blocks scattered among every other
// allocation of the program. A freed slot goes back to its class and is handed out again
// (the last freed first). Chunks are kept for the life of the pool.
//
// Chunks are carved in turn from regions of one large page (LargePages): a walk over a hundred
// thousand objects then needs far fewer address translations.
//
// The engine's objects use the process-wide pools (Objects(), Components()) when Pooling is
// on; builds with AddressSanitizer leave them to the global allocator, so that the sanitizer
// keeps finding uses of freed objects.
class PoolAllocator {
public:
    static constexpr std::size_t Granularity = 16;     // slot sizes are multiples of this
    static constexpr std::size_t MaxPooledSize = 1024;  // larger blocks go to operator new
    static constexpr std::size_t ChunkBytes = 64 * 1024;
    static constexpr std::size_t ChunkAlignment = 64;  // a cache line (chunks are aligned more)
    static constexpr std::size_t RegionBytes = LargePages::PageBytes;
    static_assert(RegionBytes % ChunkBytes == 0);
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool Pooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    static constexpr bool Pooling = false;
#else
    static constexpr bool Pooling = true;
#endif
#else
    static constexpr bool Pooling = true;
#endif

    PoolAllocator() = default;
    ~PoolAllocator();
    PoolAllocator(const PoolAllocator&) = delete;
    PoolAllocator& operator=(const PoolAllocator&) = delete;

    // A block of at least size bytes, aligned to Granularity (throws std::bad_alloc like new).
    void* Allocate(std::size_t size);
    // Gives back a block from Allocate with the same size.
    void Free(void* block, std::size_t size) noexcept;

    // Bytes held in chunks (for tests and reports).
    std::size_t ChunkBytesHeld() const;

    // The process-wide pools; never destroyed, so objects freed during static destruction
    // still find them.
    static PoolAllocator& Objects();
    static PoolAllocator& Components();
    static PoolAllocator& Transforms();

    // For class-level operator new / delete: through the pool, or the global allocator
    // without Pooling.
    static void* New(PoolAllocator& pool, std::size_t size);
    static void Delete(PoolAllocator& pool, void* block, std::size_t size) noexcept;

private:
    static constexpr std::size_t ClassCount = MaxPooledSize / Granularity;

    struct FreeSlot {
        FreeSlot* Next;
    };
    struct SizeClass {
        FreeSlot* Free = nullptr;
        char* Next = nullptr;  // unused part of the newest chunk
        char* End = nullptr;
    };

    static std::size_t ClassOf(std::size_t size) { return (size + Granularity - 1) / Granularity - 1; }
    // The next chunk of the newest region (a new region when it is used up); throws bad_alloc.
    char* TakeChunk();

    mutable std::mutex mutex_;
    SizeClass classes_[ClassCount];
    std::vector<void*> regions_;
    char* regionNext_ = nullptr;  // unused part of the newest region
    char* regionEnd_ = nullptr;
};

}  // namespace deckstar
