/*
 * Turns a turret about its up axis by one capped step per call. Track works out the direction,
 * decides on the gun from the facing before this frame's turn, then hands the direction to
 * RotateTowards.
 */
#include "weapons/Targeter.h"

#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "weapons/TurretAim.h"
#include "weapons/Weapon.h"

namespace deckstar {

DECKSTAR_REGISTER(Targeter, DECKSTAR_FIELD(RotateSpeed), DECKSTAR_FIELD(OtherTransform))

void Targeter::RotateTowards(Vector3 targetVector) {
    Transform& t = GetTransform();
    float step = TurretAim::StepTowards(t, targetVector, RotateSpeed, Time::DeltaTime());
    Quaternion turn = Quaternion::AngleAxis(step, Vector3::Up());
    t.SetRotation(t.Rotation() * turn);
    if (GameObject* other = OtherTransform.Get()) other->GetTransform().SetRotation(t.Rotation() * turn);
}

void Targeter::Track(GameObject* target, float range) {
    Transform& t = GetTransform();
    Vector3 direction = t.Parent() ? t.Parent()->Forward() : Vector3::Forward();
    Vector3 offset;
    if (target) direction = offset = TurretAim::Flat(target->GetTransform().Position() - t.Position());
    direction = TurretAim::Flat(direction).Normalized();
    bool on = target && offset.Magnitude() < range && TurretAim::GunGate(TurretAim::AngleTo(t, direction));
    // Hidden guns must be included, or a gun once hidden could not be found and shown again.
    Weapon* gun = GetComponentInChildren<Weapon>(true);
    TurretAim::ShowGun(*GetGameObject(), gun ? gun->GetGameObject() : nullptr, on);
    RotateTowards(direction);
}

}  // namespace deckstar
