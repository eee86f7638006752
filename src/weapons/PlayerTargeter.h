#pragma once

#include "platform/core/Component.h"

namespace deckstar {

// Points an enemy turret at the player's ship; its gun runs while the ship is less than 15
// degrees off.
class PlayerTargeter : public Component {
    DECKSTAR_COMPONENT(PlayerTargeter, Component)

    float RotateSpeed = 1.0f;

    void Update() override;
};

}  // namespace deckstar
