#pragma once

#include <cstddef>

namespace deckstar {

// Memory the system is asked to back with large pages (2 MB on x86-64 Linux). A pass that reads
// a hundred thousand objects or a few megabytes of arrays at random touches far more small pages
// than the address-translation caches hold, and each miss there comes on top of the cache miss;
// one large page covers what 512 small ones do. Only advice: where large pages are off or short,
// the memory stays in small pages and works the same.
class LargePages {
public:
    static constexpr std::size_t PageBytes = 2 * 1024 * 1024;

    // A block of bytes rounded up to whole large pages, aligned to one; throws std::bad_alloc
    // like new.
    static void* Allocate(std::size_t bytes);
    // Gives back a block from Allocate with the same bytes.
    static void Free(void* block, std::size_t bytes) noexcept;

private:
    // Whole large pages, at least one.
    static std::size_t Rounded(std::size_t bytes) {
        return bytes == 0 ? PageBytes : (bytes + PageBytes - 1) / PageBytes * PageBytes;
    }
};

}  // namespace deckstar
