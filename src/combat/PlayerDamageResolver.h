#pragma once

#include "platform/core/Component.h"
#include "weapons/DamageResolvers.h"

namespace deckstar {

class GameObject;
class TemplateRef;

// The damage rules of a projectile (or beam) touching a unit, the player's ship or an enemy:
// the projectile's own impact effect, then the shield while it is up (a hit that breaks the
// shield is absorbed whole when the unit has a hull), then the hull. A unit dies once: a second
// contact in the same frame finds its hull already empty and does nothing. Keeps no state.
class PlayerDamageResolver : public Component, public UnitHitResolver {
    DECKSTAR_COMPONENT(PlayerDamageResolver, Component)

    void ResolveBulletDamage(Bullet& bullet, Unit& unit, const ImpactPoint& contact) override;
    void ResolveRepair(Bullet& bullet, Unit& unit, const ImpactPoint& contact) override;

    // Copies an effect template at a world position, unrotated, under the level's projectile
    // parent (the scene's top level without one). Shared with the projectile rules.
    static GameObject* SpawnEffect(const TemplateRef& effect, const Vector3& position);
};

}  // namespace deckstar
