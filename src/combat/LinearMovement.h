#pragma once

#include "combat/EnemyMovement.h"

namespace deckstar {

// A smooth straight flight along the movement tween. An enemy with a speed factor other
// than 1 closes that fraction of the gap to the tween each frame. From MoveThreshold (90 %)
// of the travel time on, a target outside the level's scene bounds (BulletManager) is
// destroyed: formation places outside the scene send their enemies away for good. Without a
// projectile area or with no scene bounds set, nothing is removed.
class LinearMovement : public EnemyMovement {
    DECKSTAR_COMPONENT(LinearMovement, EnemyMovement)

    bool IsFinished() const override { return true; }
    void Update() override;

private:
    float MoveThreshold = 0.9f;
};

}  // namespace deckstar
