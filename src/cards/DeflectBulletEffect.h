#pragma once

#include <vector>

#include "cards/CollisionEffect.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace deckstar {

// Sends enemy projectiles that strike the player's raised shield back the way they came,
// reflected on the contact, as the player's own. Each projectile is deflected once. A round
// carried by another projectile (a spiral volley's) is taken out from under its carrier and
// flies off on its own.
class DeflectBulletEffect : public CollisionEffect {
    DECKSTAR_COMPONENT(DeflectBulletEffect, CollisionEffect)
public:
    // The look of a projectile once it is the player's: its renderers' main colour.
    Color DeflectedColor{0.78f, 1.0f, 0.43f, 1.0f};

    bool ApplyEffect(Bullet& bullet, Unit& spaceship, const ImpactPoint& contact) override;

private:
    std::vector<Ref<Bullet>> affectedBullets;
};

}  // namespace deckstar
