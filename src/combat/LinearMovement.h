#pragma once

#include "combat/EnemyMovement.h"

namespace deckstar {

// A smooth straight flight along the movement tween. An enemy with a speed factor other
// than 1 closes that fraction of the gap to the tween each frame.
class LinearMovement : public EnemyMovement {
    DECKSTAR_COMPONENT(LinearMovement, EnemyMovement)

    bool IsFinished() const override { return true; }
    void Update() override;

private:
    float MoveThreshold = 0.9f;
};

}  // namespace deckstar
