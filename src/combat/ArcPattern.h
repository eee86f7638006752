#pragma once

#include "combat/EnemyPattern.h"

namespace deckstar {

// Enemies on an arc of Radius around the formation object, on the side towards the player,
// spread over Angle degrees. Index 0 is at the right end unless ReverseHorizontal.
class ArcPattern : public EnemyPattern {
    DECKSTAR_COMPONENT(ArcPattern, EnemyPattern)

    float Angle = 90.0f;
    float Radius = 50.0f;

    Vector3 GetEnemyPosition(int index, int total) override;
};

}  // namespace deckstar
