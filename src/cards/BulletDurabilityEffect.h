#pragma once

#include <cstdint>

#include "weapons/BulletEffect.h"

namespace deckstar {

// Gives projectiles Increase more durability (applied before they copy it into their current
// durability).
class BulletDurabilityEffect : public BulletEffect {
    DECKSTAR_COMPONENT(BulletDurabilityEffect, BulletEffect)
public:
    int32_t Increase = 5;

    void Activate(Bullet& bullet) override;
    void Deactivate(Bullet& bullet) override;
};

}  // namespace deckstar
