#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "platform/util/Random.h"

using namespace deckstar;

TEST(Random, SeedingReproducesTheSequence) {
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(Random::Value());
            values.push_back(static_cast<float>(Random::Range(0, 1000)));
            values.push_back(Random::OnUnitSphere().x);
        }
        return values;
    };
    Random::Seed(42);
    std::vector<float> first = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), first);
    Random::Seed(43);
    EXPECT_NE(draw(), first);
}

// Seeded runs must give the same draws on every machine and standard library: the source is a
// 64-bit Mersenne Twister with our own mapping to floats (no library distributions, whose
// results differ between implementations). The engine's 10,000th output after the default seed
// 5489 is fixed by the language standard; Value() takes its top 24 bits.
TEST(Random, SeededDrawsArePortable) {
    Random::Seed(5489);
    for (int i = 0; i < 9999; ++i) Random::Value();
    const std::uint64_t tenThousandth = 9981545732273789042ull;
    EXPECT_EQ(Random::Value(), static_cast<float>(tenThousandth >> 40) / static_cast<float>((1u << 24) - 1));
}

// A batch of draws is the sequence single draws would give, and a batch mapped with Scaled gives
// what Range gives, so code drawing in batches keeps seeded runs as they were.
TEST(Random, BatchedDrawsAreTheSingleDraws) {
    Random::Seed(7);
    std::vector<float> single;
    for (int i = 0; i < 700; ++i) single.push_back(Random::Value());  // past one refill of the source
    Random::Seed(7);
    std::vector<float> batched(700);
    Random::Values(batched.data(), 300);
    Random::Values(batched.data() + 300, 400);
    EXPECT_EQ(batched, single);

    const float ends[][2] = {{0.6f, 1.0f}, {-3.0f, 5.0f}, {2.0f, -2.0f}, {1.0f, 1.0f}};
    for (const auto& e : ends) {
        Random::Seed(11);
        const float ranged = Random::Range(e[0], e[1]);
        Random::Seed(11);
        EXPECT_EQ(Random::Scaled(e[0], e[1], Random::Value()), ranged);
    }
}

TEST(Random, RangesStayInside) {
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        float f = Random::Range(-2.5f, 4.0f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 4.0f);
        int n = Random::Range(-3, 3);
        ASSERT_GE(n, -3);
        ASSERT_LT(n, 3);  // the upper bound is exclusive
        seen.insert(n);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, UnitShapes) {
    Random::Seed(11);
    float minLen = 2.0f;
    for (int i = 0; i < 1000; ++i) {
        Vector2 c = Random::InsideUnitCircle();
        ASSERT_LE(c.x * c.x + c.y * c.y, 1.0f);
        ASSERT_LE(Random::InsideUnitSphere().SqrMagnitude(), 1.0f);
        float len = Random::OnUnitSphere().Magnitude();
        ASSERT_NEAR(len, 1.0f, 1e-4f);
        minLen = std::min(minLen, Random::InsideUnitSphere().Magnitude());
    }
    EXPECT_LT(minLen, 0.5f);  // the inside is filled, not just the surface
}
