#pragma once

#include "weapons/Bullet.h"

namespace deckstar {

// Flies straight along its facing; Direction only sets the facing when fired.
class SimpleBullet : public Bullet {
    DECKSTAR_COMPONENT(SimpleBullet, Bullet)

    Vector3 Direction = Vector3::Forward();
    float Speed = 1.0f;

    void Fire(Vector3 direction) override;
    void Update() override;
};

}  // namespace deckstar
