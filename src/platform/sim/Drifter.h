#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace deckstar {

// Decoration: moves its object at Velocity (world units per second of game time) in the
// play plane, bouncing off the walls of the area AreaCenter ± AreaSize / 2 (x and z; a zero
// size leaves that axis open) and off whatever it touches. With RandomDirection the start
// velocity points a random way at Speed, drawn from the seedable random source.
class Drifter : public Component {
    DECKSTAR_COMPONENT(Drifter, Component)

    Vector3 Velocity;
    bool RandomDirection = false;
    float Speed = 100.0f;
    Vector3 AreaCenter;
    Vector3 AreaSize;

    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace deckstar
