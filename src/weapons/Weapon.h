#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace deckstar {

class BulletEffect;
class WeaponEffect;

// Base of every gun: holds the effects abilities put on it and on the projectiles it makes.
class Weapon : public Component {
    DECKSTAR_COMPONENT(Weapon, Component)

    std::vector<Ref<BulletEffect>> BulletEffects;
    std::vector<Ref<WeaponEffect>> WeaponEffects;

    virtual void SetActive(bool active);
    virtual void MultiplyFireRate(float multiplier);
    virtual void AddBulletEffect(BulletEffect* effect);
    virtual void RemoveBulletEffect(BulletEffect* effect);

    void AddWeaponEffect(WeaponEffect* effect);
    void RemoveWeaponEffect(WeaponEffect* effect);
};

}  // namespace deckstar
