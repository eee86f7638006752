#pragma once

#include "combat/EnemyPattern.h"

namespace deckstar {

// Enemies in one row of Width, centred on the formation object.
class EnemyLinePattern : public EnemyPattern {
    DECKSTAR_COMPONENT(EnemyLinePattern, EnemyPattern)

    float Width = 0.0f;
    bool ReverseOrder = false;

    Vector3 GetEnemyPosition(int index, int total) override;
};

}  // namespace deckstar
