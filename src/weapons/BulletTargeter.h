#pragma once

#include "platform/core/Component.h"

namespace deckstar {

// Points at the enemy projectile nearest to the player's ship and enables its gun while that
// projectile is within Range and less than 15 degrees off.
class BulletTargeter : public Component {
    DECKSTAR_COMPONENT(BulletTargeter, Component)

    float Range = 100.0f;
    float RotateSpeed = 1.0f;

    void Update() override;
};

}  // namespace deckstar
