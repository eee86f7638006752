/*
 * Shares one FireRateEffect among the ship's weapons while a timed ability lasts: Start prepares
 * it, Activate attaches it and Deactivate detaches it.
 */
#include "cards/IncreaseFireRate.h"

#include "cards/FireRateEffect.h"
#include "cards/ShipWeapons.h"
#include "combat/PlayerShip.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "weapons/Weapon.h"

namespace deckstar {

DECKSTAR_REGISTER(IncreaseFireRate, DECKSTAR_FIELD(RateIncrease))

void IncreaseFireRate::Start() {
    FireRateEffect* effect = GetComponent<FireRateEffect>();
    if (!effect) effect = GetGameObject()->AddComponent<FireRateEffect>();
    // Overwrites the rate of an effect that was already on the object, so the ability's value is
    // the one that counts.
    effect->RateIncrease = RateIncrease;
    effect_ = effect;
}

bool IncreaseFireRate::Activate() {
    // The ship is looked for first: without one the ability must not stay active doing nothing.
    PlayerShip* ship = FindObjectOfType<PlayerShip>();
    // A refused repeat stops here, before the rate could be multiplied twice.
    if (!ship || !DurationAbility::Activate()) return false;
    for (Weapon* weapon : ShipWeapons(*ship)) weapon->AddWeaponEffect(effect_.Get());
    return true;
}

void IncreaseFireRate::Deactivate() {
    DurationAbility::Deactivate();
    if (PlayerShip* ship = FindObjectOfType<PlayerShip>())
        for (Weapon* weapon : ShipWeapons(*ship)) weapon->RemoveWeaponEffect(effect_.Get());
}

}  // namespace deckstar
