/*
 * Fires a volley by spawning its rounds one by one and launching each at its own angle about the
 * up axis.
 */
#include "weapons/ArcGun.h"

#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "weapons/Bullet.h"

namespace deckstar {

DECKSTAR_REGISTER(ArcGun, DECKSTAR_FIELD(NumRounds), DECKSTAR_FIELD(ArcAngle))

void ArcGun::Fire() {
    lastFireTime = Time::Now();
    Vector3 forward = GetTransform().Forward();
    // With 5 rounds and 30 degrees, the angles are -15, -7.5, 0, 7.5 and 15; a failed spawn leaves
    // a gap.
    for (int32_t i = 0; i < NumRounds; ++i) {
        // A fan of one round flies straight ahead.
        float angle = NumRounds > 1 ? ArcAngle * static_cast<float>(i) / static_cast<float>(NumRounds - 1) - ArcAngle / 2.0f
                                    : 0.0f;
        if (deckstar::Bullet* bullet = SpawnBullet())
            Launch(*bullet, Quaternion::AngleAxis(angle, Vector3::Up()) * forward);
    }
}

}  // namespace deckstar
