/*
 * Computes a turret's signed turning step and switches its gun.
 */
#include "weapons/TurretAim.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "weapons/Weapon.h"

namespace deckstar {

float TurretAim::StepTowards(const Transform& transform, const Vector3& direction, float rotateSpeed, float dt) {
    Vector3 target = Flat(direction).Normalized();
    // At 90 degrees per second and a dt of 0.1 the cap is 9 degrees, so a target 4 degrees off
    // takes a step of 4.
    float step = std::min(AngleTo(transform, target), rotateSpeed * dt);
    return Vector3::Dot(transform.Right(), target) < 0.0f ? -step : step;
}

void TurretAim::ShowGun(GameObject& turret, GameObject* gun, bool on) {
    if (!gun) return;
    if (gun == &turret) {
        if (Weapon* weapon = gun->GetComponent<Weapon>()) weapon->SetEnabled(on);
        return;
    }
    if (gun->ActiveSelf() != on) gun->SetActive(on);
}

}  // namespace deckstar
