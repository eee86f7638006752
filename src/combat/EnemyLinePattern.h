#pragma once

#include "combat/EnemyPattern.h"

namespace deckstar {

// Enemies in one row of Width, centred on the formation object, spread edge to edge (index 0
// at the left end, at the right with ReverseOrder). A row of one has no ends to divide between:
// its enemy sits at the centre (x = p.x).
class EnemyLinePattern : public EnemyPattern {
    DECKSTAR_COMPONENT(EnemyLinePattern, EnemyPattern)

    float Width = 0.0f;
    bool ReverseOrder = false;

    Vector3 GetEnemyPosition(int index, int total) override;
};

}  // namespace deckstar
