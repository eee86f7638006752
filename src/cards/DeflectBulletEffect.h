#pragma once

#include <vector>

#include "cards/CollisionEffect.h"
#include "platform/core/Ref.h"

namespace deckstar {

// Sends enemy projectiles that strike the player's raised shield back the way they came,
// reflected on the contact, as the player's own. Each projectile is deflected once.
class DeflectBulletEffect : public CollisionEffect {
    DECKSTAR_COMPONENT(DeflectBulletEffect, CollisionEffect)
public:
    bool ApplyEffect(Bullet& bullet, SpaceShip& spaceship, const ImpactPoint& contact) override;

private:
    std::vector<Ref<Bullet>> affectedBullets;
};

}  // namespace deckstar
