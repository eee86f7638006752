/*
 * Turns a turret towards a projectile on the Enemy layer and switches its gun on or off each
 * frame. The target is chosen by distance to the player's ship, while range and angle are measured
 * from the turret itself. Without a ship, nothing changes, including the gun's enabled state.
 */
#include "weapons/BulletTargeter.h"

#include "combat/PlayerShip.h"
#include "weapons/SceneLookup.h"
#include "platform/core/Layers.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "weapons/Bullet.h"
#include "weapons/TargetFinder.h"
#include "weapons/TurretAim.h"
#include "weapons/Weapon.h"

namespace deckstar {

DECKSTAR_REGISTER(BulletTargeter, DECKSTAR_FIELD(Range), DECKSTAR_FIELD(RotateSpeed))

void BulletTargeter::Update() {
    PlayerShip* ship = FindLevelObject<PlayerShip>();
    if (!ship) return;
    Weapon* gun = GetComponentInChildren<Weapon>(true);
    Bullet* bullet = TargetFinder::ClosestToPlayerOnLayer(*ship, Layers::NameToLayer("Enemy"));
    if (!bullet) {
        if (gun) gun->SetEnabled(false);
        return;
    }
    Transform& t = GetTransform();
    // Flattening comes first, so both distance and direction ignore height.
    Vector3 offset = TurretAim::Flat(bullet->GetTransform().Position() - t.Position());
    float distance = offset.Magnitude();
    Vector3 direction = offset.Normalized();
    // The gate uses the heading before this frame's turn, so a turn that lines up the target
    // enables the gun on the next update.
    if (gun) gun->SetEnabled(distance < Range && TurretAim::GunGate(TurretAim::AngleTo(t, direction)));
    float step = TurretAim::StepTowards(t, direction, RotateSpeed, Time::DeltaTime());
    t.SetRotation(t.Rotation() * Quaternion::AngleAxis(step, Vector3::Up()));
}

}  // namespace deckstar
