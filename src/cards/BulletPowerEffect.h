#pragma once

#include <cstdint>

#include "weapons/BulletEffect.h"

namespace deckstar {

// Multiplies a projectile's power by PowerIncrease, rounded down. One effect serves every
// projectile it is applied to, so the saved power is that of the last one.
class BulletPowerEffect : public BulletEffect {
    DECKSTAR_COMPONENT(BulletPowerEffect, BulletEffect)
public:
    float PowerIncrease = 5.0f;

    void Activate(Bullet& bullet) override;
    void Deactivate(Bullet& bullet) override;

private:
    int32_t savedPower = 1;
};

}  // namespace deckstar
