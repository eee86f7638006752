/*
 * Turns each firing of the base gun into a volley. Fire only arms it; later Updates launch the
 * shots through FireVolleyShot, and while none is running SimpleGunStep waits out the cooldown.
 */
#include "weapons/MultiShotGun.h"

#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(MultiShotGun, DECKSTAR_FIELD(ShotsInVolley), DECKSTAR_FIELD(RemaingingShotsInVolley),
                  DECKSTAR_FIELD(VolleyCooldown), DECKSTAR_FIELD(LastVolleyTime), DECKSTAR_FIELD(VolleyStartTime),
                  DECKSTAR_FIELD(InVolley))

void MultiShotGun::Update() {
    if (AimAtPlayer) TargetPlayer();
    if (!InVolley) {
        SimpleGunStep();
        return;
    }
    if (Time::Now() - LastVolleyTime >= VolleyCooldown) FireVolleyShot();
}

void MultiShotGun::Fire() {
    InVolley = true;
    // Zero puts the last shot far in the past, so the first shot need not wait for VolleyCooldown.
    LastVolleyTime = 0.0f;
    RemaingingShotsInVolley = ShotsInVolley;
}

void MultiShotGun::FireVolleyShot() {
    SimpleGun::Fire();
    LastVolleyTime = VolleyStartTime = Time::Now();
    if (--RemaingingShotsInVolley <= 0) InVolley = false;
}

}  // namespace deckstar
