#pragma once

#include "weapons/Targeter.h"

namespace deckstar {

// Points at the enemy nearest to the player's ship; the gun fires only within Range.
class EnemyTargeter : public Targeter {
    DECKSTAR_COMPONENT(EnemyTargeter, Targeter)

    float Range = 100.0f;

    void Update() override;
};

}  // namespace deckstar
