/*
 * Each frame, passes the enemy nearest to the player's ship, not to the turret, to Track together
 * with Range.
 */
#include "weapons/EnemyTargeter.h"

#include "combat/Enemy.h"
#include "combat/PlayerShip.h"
#include "weapons/SceneLookup.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "weapons/TargetFinder.h"

namespace deckstar {

DECKSTAR_REGISTER(EnemyTargeter, DECKSTAR_FIELD(Range))

void EnemyTargeter::Update() {
    PlayerShip* ship = FindLevelObject<PlayerShip>();
    if (!ship) return;
    Enemy* enemy = TargetFinder::ClosestToPlayer(*ship);
    // Track is called even without an enemy, so it receives null rather than keeping the last
    // target.
    Track(enemy ? enemy->GetGameObject() : nullptr, Range);
}

}  // namespace deckstar
