/*
 * Turns an enemy's index into an angle and that angle into a place on the circle.
 */
#include "combat/RingPattern.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(RingPattern, DECKSTAR_FIELD(Radius))

Vector3 RingPattern::GetEnemyPosition(int index, int total) {
    // With a total of 4 and Radius 50, index 1 gives a quarter turn: x + 50, z + 0.
    float theta = 2.0f * std::numbers::pi_v<float> * static_cast<float>(index) / static_cast<float>(std::max(1, total));
    Vector3 p = GetTransform().Position();
    return Vector3(p.x + Radius * std::sin(theta) + WaveOffset.x, p.y + WaveOffset.y,
                   p.z + Radius * std::cos(theta) + WaveOffset.z);
}

}  // namespace deckstar
