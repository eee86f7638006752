#pragma once

#include "weapons/WeaponEffect.h"

namespace deckstar {

// Makes a gun fire RateIncrease times as often while it is attached.
class FireRateEffect : public WeaponEffect {
    DECKSTAR_COMPONENT(FireRateEffect, WeaponEffect)
public:
    float RateIncrease = 3.5f;

    void Activate(Weapon& weapon) override;
    void Deactivate(Weapon& weapon) override;
};

}  // namespace deckstar
