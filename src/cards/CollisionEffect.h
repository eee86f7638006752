#pragma once

#include "cards/AbilityEffect.h"

namespace deckstar {

class Bullet;
class SpaceShip;
struct ImpactPoint;

// An effect the damage rules ask about every projectile that touches a unit, before damage.
class CollisionEffect : public AbilityEffect {
    DECKSTAR_COMPONENT(CollisionEffect, AbilityEffect)
public:
    // True when the effect handled the collision (no damage is dealt for it).
    virtual bool ApplyEffect(Bullet& bullet, SpaceShip& spaceship, const ImpactPoint& contact);
};

}  // namespace deckstar
