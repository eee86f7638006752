/*
 * Keeps the effects attached to a gun. Bullet effects are only stored here, while weapon effects
 * are also activated when added and deactivated when removed.
 */
#include "weapons/Weapon.h"

#include <algorithm>

#include "platform/core/TypeInfo.h"
#include "weapons/BulletEffect.h"
#include "weapons/WeaponEffect.h"

namespace deckstar {

DECKSTAR_REGISTER(Weapon)

void Weapon::SetActive(bool active) { GetGameObject()->SetActive(active); }

// The base ignores the multiplier, so the call has no effect on a gun that does not override it.
void Weapon::MultiplyFireRate(float) {}

void Weapon::AddBulletEffect(BulletEffect* effect) { BulletEffects.emplace_back(effect); }

void Weapon::RemoveBulletEffect(BulletEffect* effect) {
    // Only the first match goes: an effect added twice remains once.
    auto it = std::find(BulletEffects.begin(), BulletEffects.end(), Ref<BulletEffect>(effect));
    if (it != BulletEffects.end()) BulletEffects.erase(it);
}

void Weapon::AddWeaponEffect(WeaponEffect* effect) {
    if (!effect) return;
    WeaponEffects.emplace_back(effect);
    effect->Activate(*this);
}

void Weapon::RemoveWeaponEffect(WeaponEffect* effect) {
    if (!effect) return;
    auto it = std::find(WeaponEffects.begin(), WeaponEffects.end(), Ref<WeaponEffect>(effect));
    if (it != WeaponEffects.end()) WeaponEffects.erase(it);
    effect->Deactivate(*this);
}

}  // namespace deckstar
