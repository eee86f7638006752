#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace deckstar {

class GameObject;

// Base of the turrets that turn towards a direction at RotateSpeed degrees per second.
class Targeter : public Component {
    DECKSTAR_COMPONENT(Targeter, Component)

    float RotateSpeed = 1.0f;
    Ref<GameObject> OtherTransform;

    void RotateTowards(Vector3 targetVector);

protected:
    // One frame of tracking: the gun (first Weapon here or below, hidden ones too) is shown
    // while target is within range and less than 15 degrees off; without a target the turret
    // turns back to its rest direction (its parent's facing) with the gun hidden.
    void Track(GameObject* target, float range);
};

}  // namespace deckstar
