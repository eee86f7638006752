/*
 * Draws all random values from one 64-bit Mersenne Twister behind a mutex, seeded from the
 * system's random device until Seed replaces that. Floats, ranges and points are all built from
 * its raw output, so a seed reproduces results only if the calls come in the same order.
 */
#include "platform/util/Random.h"

#include <mutex>
#include <random>

namespace deckstar {

namespace {

struct RandomState {
    std::mutex Mutex;
    std::mt19937_64 Engine{std::random_device{}()};
};

RandomState& State() {
    static RandomState state;
    return state;
}

std::uint64_t NextBits() {
    RandomState& s = State();
    std::lock_guard lock(s.Mutex);
    return s.Engine();
}

// 24 random bits map exactly onto floats, so both 0 and 1 are reachable.
float UnitOf(std::uint64_t bits) {
    constexpr std::uint64_t Max = (1u << 24) - 1;
    return static_cast<float>(bits >> 40) / static_cast<float>(Max);
}

float NextUnit() { return UnitOf(NextBits()); }

float NextSigned() { return NextUnit() * 2.0f - 1.0f; }

}  // namespace

void Random::Seed(std::uint64_t seed) {
    RandomState& s = State();
    std::lock_guard lock(s.Mutex);
    s.Engine.seed(seed);
}

float Random::Value() { return NextUnit(); }

// Locks once for the whole batch, yet yields the same numbers as count calls of Value.
void Random::Values(float* out, std::size_t count) {
    RandomState& s = State();
    std::lock_guard lock(s.Mutex);
    for (std::size_t i = 0; i < count; ++i) out[i] = UnitOf(s.Engine());
}

float Random::Range(float a, float b) { return Scaled(a, b, NextUnit()); }

float Random::Scaled(float a, float b, float unit) {
    float v = a + (b - a) * unit;
    // Rounding may step just past an end; keep the result inside [min, max].
    float lo = a < b ? a : b, hi = a < b ? b : a;
    return v < lo ? lo : (v > hi ? hi : v);
}

// b is excluded, and an empty or reversed range returns a without advancing the engine.
int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Widened first because b - a can overflow an int.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    // limit is a multiple of span. Range(3, 8) has span 5, so r % span is 0 to 4 and the result 3
    // to 7.
    do r = NextBits(); while (r >= limit);
    return static_cast<int>(a + static_cast<std::int64_t>(r % span));
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p{NextSigned(), NextSigned()};
        // Discarding the square's corners keeps points evenly spread, so the number of draws
        // varies per call.
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 p{NextSigned(), NextSigned(), NextSigned()};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 p = InsideUnitSphere();
        float m2 = p.SqrMagnitude();
        // Points near the centre would normalize poorly.
        if (m2 > 1e-4f) return p / std::sqrt(m2);
    }
}

}  // namespace deckstar
