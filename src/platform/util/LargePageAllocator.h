#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/util/LargePages.h"

namespace deckstar {

// An allocator for the engine's big per-frame arrays (the broadphase's, the physics world's):
// blocks of at least MinBytes come from LargePages, smaller ones from the global allocator, so a
// small scene keeps small arrays. Stateless: every instance frees what any other allocated.
template <class T>
class LargePageAllocator {
public:
    using value_type = T;
    static constexpr std::size_t MinBytes = LargePages::PageBytes / 2;

    LargePageAllocator() = default;
    template <class U>
    LargePageAllocator(const LargePageAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        if (n * sizeof(T) < MinBytes) return std::allocator<T>().allocate(n);
        return static_cast<T*>(LargePages::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) < MinBytes) std::allocator<T>().deallocate(p, n);
        else LargePages::Free(p, n * sizeof(T));
    }

    template <class U>
    bool operator==(const LargePageAllocator<U>&) const noexcept { return true; }
};

// A vector whose storage goes to large pages once it is big.
template <class T>
using LargeArray = std::vector<T, LargePageAllocator<T>>;

}  // namespace deckstar
