/*
 * Turns an enemy's index into a point on a circular arc in the x-z plane.
 */
#include "combat/ArcPattern.h"

#include <cmath>
#include <numbers>

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(ArcPattern, DECKSTAR_FIELD(Angle), DECKSTAR_FIELD(Radius))

Vector3 ArcPattern::GetEnemyPosition(int index, int total) {
    int k = ReverseHorizontal() ? total - 1 - index : index;
    float a = Angle * SpreadFraction(k, total) - Angle * 0.5f;
    // Adding pi points the middle of the arc towards -z. With Angle 90 and three enemies, a is
    // -45, 0 and 45, and the middle one gets z - Radius.
    float theta = a * std::numbers::pi_v<float> / 180.0f + std::numbers::pi_v<float>;
    Vector3 p = GetTransform().Position();
    return Vector3(p.x + Radius * std::sin(theta) + WaveOffset.x, p.y + WaveOffset.y,
                   p.z + Radius * std::cos(theta) + WaveOffset.z);
}

}  // namespace deckstar
