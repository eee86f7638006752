#pragma once

#include "weapons/Bullet.h"

namespace deckstar {

// Flies straight along its facing, like SimpleBullet; deflected rounds become these.
class SimpleEnemyBullet : public Bullet {
    DECKSTAR_COMPONENT(SimpleEnemyBullet, Bullet)

    float Speed = 1.0f;

    Vector3 Direction() const { return direction_; }
    void SetDirection(const Vector3& direction) { direction_ = direction; }

    void Fire(Vector3 direction) override;
    void Update() override;

private:
    Vector3 direction_ = Vector3::Forward();
};

}  // namespace deckstar
