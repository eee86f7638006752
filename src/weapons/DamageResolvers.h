#pragma once

#include "weapons/ImpactPoint.h"

namespace deckstar {

class Bullet;
class Unit;

// The damage rules as projectiles reach them: a projectile touching a unit (damage or repair),
// and a projectile touching another projectile. The level's resolvers implement these; a
// projectile never applies damage itself.
class UnitHitResolver {
public:
    virtual ~UnitHitResolver() = default;
    virtual void ResolveBulletDamage(Bullet& bullet, Unit& unit, const ImpactPoint& contact) = 0;
    virtual void ResolveRepair(Bullet& bullet, Unit& unit, const ImpactPoint& contact) = 0;

    static UnitHitResolver* Find();
};

class BulletHitResolver {
public:
    virtual ~BulletHitResolver() = default;
    virtual void ResolveBulletDamage(Bullet& bullet, Bullet& other, const ImpactPoint& contact) = 0;

    static BulletHitResolver* Find();
};

}  // namespace deckstar
