/*
 * Turns its object towards the player's ship by a limited step per frame and switches a child gun
 * on or off by how far off the aim is. Without a ship, both heading and gun stay as they were.
 */
#include "weapons/PlayerTargeter.h"

#include "combat/PlayerShip.h"
#include "weapons/SceneLookup.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "weapons/TurretAim.h"
#include "weapons/Weapon.h"

namespace deckstar {

DECKSTAR_REGISTER(PlayerTargeter, DECKSTAR_FIELD(RotateSpeed))

void PlayerTargeter::Update() {
    PlayerShip* ship = FindLevelObject<PlayerShip>();
    if (!ship) return;
    Transform& t = GetTransform();
    Vector3 direction = TurretAim::Flat(ship->GetTransform().Position() - t.Position()).Normalized();
    // The angle is taken before this frame's turn, so the gun reacts to the new heading one frame
    // later.
    if (Weapon* gun = GetComponentInChildren<Weapon>(true))
        gun->SetEnabled(TurretAim::GunGate(TurretAim::AngleTo(t, direction)));
    float step = TurretAim::StepTowards(t, direction, RotateSpeed, Time::DeltaTime());
    t.SetRotation(t.Rotation() * Quaternion::AngleAxis(step, Vector3::Up()));
}

}  // namespace deckstar
