#pragma once

#include "combat/EnemyPattern.h"

namespace deckstar {

// Enemies on an arc of Radius around the formation object, on the side towards the player,
// spread over Angle degrees symmetric about the point straight below it. Index 0 is at the
// right end unless ReverseHorizontal. An arc of one has no ends to divide between: its enemy
// sits straight below the formation object, at (p.x, p.z - Radius).
class ArcPattern : public EnemyPattern {
    DECKSTAR_COMPONENT(ArcPattern, EnemyPattern)

    float Angle = 90.0f;
    float Radius = 50.0f;

    Vector3 GetEnemyPosition(int index, int total) override;
};

}  // namespace deckstar
