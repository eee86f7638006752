/*
 * Checks LargePageAllocator through a LargeArray that grows, is copied and shrinks, and directly
 * with blocks of chosen sizes. Element values follow from their index, so one lost while the
 * storage moves shows up as a mismatch.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/util/LargePageAllocator.h"

namespace deckstar {
namespace {

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// Growing from small storage (the global allocator) into large pages and back down through
// shrink_to_fit frees each block the way it was taken; the sanitizer build checks the sizes.
TEST(LargePageAllocator, ArraysGrowIntoLargePagesAndKeepTheirContents) {
    // A quarter of MinBytes, so the first loop stays under the threshold even if the capacity
    // doubles as it grows.
    constexpr std::size_t Small = LargePageAllocator<uint32_t>::MinBytes / sizeof(uint32_t) / 4;
    constexpr std::size_t Big = 3 * LargePages::PageBytes / sizeof(uint32_t);
    LargeArray<uint32_t> values;
    for (uint32_t i = 0; i < Small; ++i) values.push_back(i * 7);
    for (uint32_t i = Small; i < Big; ++i) values.push_back(i * 7);
    EXPECT_EQ(Address(values.data()) % LargePages::PageBytes, 0u) << "big storage starts on a large page";
    // Samples every 997th element; the stride can miss the last one, so that is checked
    // separately.
    for (uint32_t i = 0; i < Big; i += 997) ASSERT_EQ(values[i], i * 7);
    ASSERT_EQ(values.back(), static_cast<uint32_t>(Big - 1) * 7);

    LargeArray<uint32_t> copy = values;
    values.resize(Small);
    values.shrink_to_fit();
    EXPECT_EQ(values[Small - 1], static_cast<uint32_t>(Small - 1) * 7);
    EXPECT_EQ(copy.size(), Big);
    copy.clear();
    copy.shrink_to_fit();
    EXPECT_TRUE(copy.empty());
}

TEST(LargePageAllocator, BlocksOfAnySizeAreUsableAndFreed) {
    LargePageAllocator<char> allocator;
    // Two bytes give distinct ends; the others sit just below MinBytes, on it, and one byte past a
    // whole page.
    for (std::size_t bytes : {std::size_t{2}, LargePageAllocator<char>::MinBytes - 1, LargePageAllocator<char>::MinBytes,
                              LargePages::PageBytes + 1}) {
        char* p = allocator.allocate(bytes);
        p[0] = 'a';
        p[bytes - 1] = 'z';
        EXPECT_EQ(p[0], 'a');
        EXPECT_EQ(p[bytes - 1], 'z');
        allocator.deallocate(p, bytes);
    }
}

}  // namespace
}  // namespace deckstar
