#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace deckstar {

// The process-wide uniform random source. Unseeded runs draw their seed from the system;
// Seed makes a run reproducible. Safe to call from any thread.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // Uniform in [0, 1], both ends included.
    static float Value();
    // Uniform in [a, b], both ends included.
    static float Range(float a, float b);
    // count draws of Value() taken in one go (one lock for all): the same values, in order,
    // that count calls of Value() would give.
    static void Values(float* out, std::size_t count);
    // A Value() draw mapped onto [a, b] as Range(a, b) maps its own draw.
    static float Scaled(float a, float b, float unit);
    // Uniform integer in [a, b); a when the range is empty.
    static int Range(int a, int b);
    static Vector2 InsideUnitCircle();
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
};

}  // namespace deckstar
