#pragma once

#include "weapons/Bullet.h"

namespace deckstar {

// Accelerates straight ahead up to MaxSpeed.
class SimpleMissile : public Bullet {
    DECKSTAR_COMPONENT(SimpleMissile, Bullet)

    float MaxSpeed = 1.0f;
    float Accelaration = 1.0f;
    float Speed = 0.0f;

    void Update() override;
};

}  // namespace deckstar
