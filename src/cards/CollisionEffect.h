#pragma once

#include "cards/AbilityEffect.h"

namespace deckstar {

class Bullet;
class Unit;
struct ImpactPoint;

// An effect the damage rules ask about every projectile that touches a unit, before damage.
// The unit is any unit hit (enemies too): each effect decides whether it applies.
class CollisionEffect : public AbilityEffect {
    DECKSTAR_COMPONENT(CollisionEffect, AbilityEffect)
public:
    // True when the effect handled the collision (no damage is dealt for it).
    virtual bool ApplyEffect(Bullet& bullet, Unit& spaceship, const ImpactPoint& contact);
};

}  // namespace deckstar
