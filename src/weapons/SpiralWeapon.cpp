/*
 * On the enemy layer, aiming runs before the gun step each update.
 */
#include "weapons/SpiralWeapon.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(SpiralWeapon)

void SpiralWeapon::Update() {
    if (OnEnemyLayer()) TargetPlayer();
    SimpleGunStep();
}

}  // namespace deckstar
