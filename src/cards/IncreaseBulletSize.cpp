/*
 * Attaches three bullet effects to the ship's weapons for the length of a timed ability. Start
 * creates the effects once on the card's object, Activate adds the same three to each weapon, and
 * Deactivate takes them off again by the same references.
 */
#include "cards/IncreaseBulletSize.h"

#include "cards/BulletDurabilityEffect.h"
#include "cards/BulletPowerEffect.h"
#include "cards/BulletSizeEffect.h"
#include "cards/ShipWeapons.h"
#include "combat/PlayerShip.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "weapons/Weapon.h"

namespace deckstar {

DECKSTAR_REGISTER(IncreaseBulletSize, DECKSTAR_FIELD(SizeIncrease), DECKSTAR_FIELD(PowerIncrease),
                  DECKSTAR_FIELD(DurabilityIncrease))

void IncreaseBulletSize::Start() {
    auto* size = GetGameObject()->AddComponent<BulletSizeEffect>();
    // The bonuses are copied only here, so changing the ability's fields after Start doesn't reach
    // the effects.
    size->SizeBonus = SizeIncrease;
    auto* power = GetGameObject()->AddComponent<BulletPowerEffect>();
    power->PowerIncrease = PowerIncrease;
    auto* durability = GetGameObject()->AddComponent<BulletDurabilityEffect>();
    durability->Increase = DurabilityIncrease;
    size_ = size;
    power_ = power;
    durability_ = durability;
}

bool IncreaseBulletSize::Activate() {
    // The ship is looked for first: without one the ability must not stay active doing nothing.
    PlayerShip* ship = FindObjectOfType<PlayerShip>();
    // The base class refuses while the ability is running, which keeps the effects from being
    // attached a second time.
    if (!ship || !DurationAbility::Activate()) return false;
    for (Weapon* weapon : ShipWeapons(*ship)) {
        weapon->AddBulletEffect(size_.Get());
        weapon->AddBulletEffect(power_.Get());
        weapon->AddBulletEffect(durability_.Get());
    }
    return true;
}

void IncreaseBulletSize::Deactivate() {
    DurationAbility::Deactivate();
    // The ship is looked up anew; if it is gone, the ability still ends and there is nothing to
    // detach.
    if (PlayerShip* ship = FindObjectOfType<PlayerShip>())
        for (Weapon* weapon : ShipWeapons(*ship)) {
            weapon->RemoveBulletEffect(size_.Get());
            weapon->RemoveBulletEffect(power_.Get());
            weapon->RemoveBulletEffect(durability_.Get());
        }
}

}  // namespace deckstar
