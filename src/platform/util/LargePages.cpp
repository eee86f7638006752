/*
 * Hands out whole-page blocks from aligned operator new; Allocate and Free round alike, so their
 * sizes agree.
 */
#include "platform/util/LargePages.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace deckstar {

void* LargePages::Allocate(std::size_t bytes) {
    const std::size_t size = Rounded(bytes);
    void* block = ::operator new(size, std::align_val_t(PageBytes));
#if defined(MADV_HUGEPAGE)
    // madvise needs a page-aligned start, which the aligned new provides.
    madvise(block, size, MADV_HUGEPAGE);
#endif
    return block;
}

void LargePages::Free(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    ::operator delete(block, Rounded(bytes), std::align_val_t(PageBytes));
}

}  // namespace deckstar
