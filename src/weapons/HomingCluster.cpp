/*
 * Chooses which enemy a homing missile should chase. The candidates are sorted by distance to the
 * player's ship, cut to three, then filtered by visibility and by what the cluster's live missiles
 * already target. The result is only a suggestion: nothing is reserved here, so an enemy counts as
 * taken once a missile in Bullets reports it as its target.
 */
#include "weapons/HomingCluster.h"

#include <algorithm>

#include "combat/Enemy.h"
#include "combat/PlayerShip.h"
#include "weapons/SceneLookup.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "weapons/BulletArea.h"
#include "weapons/HomingBullet.h"

namespace deckstar {

DECKSTAR_REGISTER(HomingCluster)

deckstar::Enemy* HomingCluster::SelectTarget() const {
    std::vector<deckstar::Enemy*> enemies = FindObjectsOfType<deckstar::Enemy>();
    if (enemies.empty()) return nullptr;
    if (PlayerShip* ship = FindLevelObject<PlayerShip>()) {
        Vector3 from = ship->GetTransform().Position();
        std::stable_sort(enemies.begin(), enemies.end(), [&](deckstar::Enemy* a, deckstar::Enemy* b) {
            return Vector3::Distance(a->GetTransform().Position(), from) <
                   Vector3::Distance(b->GetTransform().Position(), from);
        });
    }
    // The cut comes before the screen test, so an off-screen enemy still uses up one of the three
    // places and a fourth is not considered.
    if (enemies.size() > 3) enemies.resize(3);
    BulletArea* area = BulletArea::Find();
    for (deckstar::Enemy* enemy : enemies) {
        if (area && !area->InVisualBounds(enemy->GetTransform().Position())) continue;
        bool taken = std::any_of(Bullets.begin(), Bullets.end(), [&](const Ref<HomingBullet>& missile) {
            // A handle whose missile is gone gives null and blocks no enemy.
            HomingBullet* m = missile.Get();
            return m && m->Target() == enemy;
        });
        if (!taken) return enemy;
    }
    return nullptr;
}

}  // namespace deckstar
