#pragma once

#include "platform/core/Transform.h"

namespace deckstar {

class GameObject;

// How every turret measures and turns, in the horizontal plane: the unsigned angle between the
// facing and a direction (vertical parts ignored), the side from the right direction, and one
// turning step capped by the angle so a turret never overshoots.
struct TurretAim {
    // A gun may fire only while its target is less than this many degrees off its facing.
    static constexpr float GunGateAngle = 15.0f;

    static Vector3 Flat(Vector3 v) {
        v.y = 0.0f;
        return v;
    }
    static float AngleTo(const Transform& transform, const Vector3& direction) {
        return Vector3::Angle(Flat(transform.Forward()), Flat(direction).Normalized());
    }
    // The signed turn (degrees about world up) that one frame's step makes towards direction.
    static float StepTowards(const Transform& transform, const Vector3& direction, float rotateSpeed, float dt);
    static bool GunGate(float angle) { return angle < GunGateAngle; }
    // Shows or hides the gun; a gun on the turret's own object is switched instead, so that the
    // turret keeps running.
    static void ShowGun(GameObject& turret, GameObject* gun, bool on);
};

}  // namespace deckstar
