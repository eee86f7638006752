/*
 * Checks through addresses and held chunk bytes how the pool places, reuses and separates blocks.
 * A request is rounded up to a size class, classes draw on separate chunks, and a freed block
 * returns to its class. Free is given the size again, and the tests pass the one used for
 * allocation or another of the same class.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/core/PoolAllocator.h"

namespace deckstar {
namespace {

// Subtracting or ordering pointers to unrelated blocks is not defined in C++, so distances are
// taken on integers.
std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(PoolAllocator, BlocksOfOneClassLieSideBySideAndFreedOnesComeBackLastFirst) {
    PoolAllocator pool;
    // 100 and 104 bytes share the 112-byte class; 120 bytes is the next class.
    void* a = pool.Allocate(100);
    void* b = pool.Allocate(104);
    void* c = pool.Allocate(112);
    void* other = pool.Allocate(120);
    EXPECT_EQ(Address(b) - Address(a), 112u);
    EXPECT_EQ(Address(c) - Address(b), 112u);
    EXPECT_EQ(Address(a) % PoolAllocator::ChunkAlignment, 0u);  // first slot of a chunk
    EXPECT_EQ(Address(other) % PoolAllocator::ChunkAlignment, 0u);
    // The 128 bytes of the other block must end before a starts or begin after c's 112 bytes end.
    EXPECT_TRUE(Address(other) + 128 <= Address(a) || Address(other) >= Address(c) + 112)
        << "another class takes its own chunk";

    // Freed in the order a, c, so the next two requests get c and then a. Sizes 110 and 97 also
    // round up to 112.
    pool.Free(a, 100);
    pool.Free(c, 112);
    EXPECT_EQ(pool.Allocate(110), c);
    EXPECT_EQ(pool.Allocate(97), a);
    // With both freed slots taken again, the pool continues with the untouched slot right after c.
    EXPECT_EQ(Address(pool.Allocate(112)) - Address(c), 112u) << "then the chunk goes on";
    // Every class stays apart: a freed 120-byte slot is not handed to the 112-byte class.
    pool.Free(other, 120);
    EXPECT_NE(pool.Allocate(112), other);
    EXPECT_EQ(pool.Allocate(128), other);
}

TEST(PoolAllocator, ManyBlocksAreDistinctAlignedAndKeepTheirContents) {
    PoolAllocator pool;
    struct Case {
        std::size_t Size;
        int Count;
    };
    // Enough blocks to fill several chunks of the class, the smallest and largest classes.
    const Case cases[] = {{1, 5000}, {24, 8000}, {184, 1000}, {PoolAllocator::MaxPooledSize, 200}};
    // No block is freed while this fills, so a repeated address would mean one slot was handed out
    // twice.
    std::set<std::uintptr_t> seen;
    std::vector<std::pair<unsigned char*, std::size_t>> blocks;
    for (const Case& c : cases)
        for (int i = 0; i < c.Count; ++i) {
            auto* p = static_cast<unsigned char*>(pool.Allocate(c.Size));
            ASSERT_EQ(Address(p) % PoolAllocator::Granularity, 0u);
            ASSERT_TRUE(seen.insert(Address(p)).second);
            // Each block gets the low byte of its index, so a write that spills into a neighbour
            // leaves the wrong value there.
            std::memset(p, static_cast<int>(blocks.size() & 0xff), c.Size);
            blocks.emplace_back(p, c.Size);
        }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        auto [p, size] = blocks[i];
        // First and last byte are enough to reveal an overlap from either side; for size 1 they
        // are the same byte.
        ASSERT_EQ(p[0], static_cast<unsigned char>(i & 0xff));
        ASSERT_EQ(p[size - 1], static_cast<unsigned char>(i & 0xff));
    }
    const std::size_t held = pool.ChunkBytesHeld();
    for (auto [p, size] : blocks) pool.Free(p, size);
    for (auto [p, size] : blocks) {
        (void)p;
        pool.Allocate(size);
    }
    EXPECT_EQ(pool.ChunkBytesHeld(), held) << "freed slots are reused before new chunks";
}

TEST(PoolAllocator, LargeBlocksGoToTheGlobalAllocator) {
    PoolAllocator pool;
    void* big = pool.Allocate(PoolAllocator::MaxPooledSize + 1);
    std::memset(big, 1, PoolAllocator::MaxPooledSize + 1);
    EXPECT_EQ(pool.ChunkBytesHeld(), 0u);
    pool.Free(big, PoolAllocator::MaxPooledSize + 1);
    // Freeing null is accepted and leaves the held bytes unchanged.
    pool.Free(nullptr, 64);
    EXPECT_EQ(pool.ChunkBytesHeld(), 0u);
}

}  // namespace
}  // namespace deckstar
