#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace deckstar {

// Decoration: turns its object about Axis at DegreesPerSecond of game time, about its own
// axes or the world's. Children turn with it, so a spinning parent carries them in orbits.
class Spinner : public Component {
    DECKSTAR_COMPONENT(Spinner, Component)

    Vector3 Axis = Vector3::Up();
    float DegreesPerSecond = 90.0f;
    bool WorldSpace = false;

    void Update() override;
};

}  // namespace deckstar
