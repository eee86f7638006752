/*
 * Gathers a level run's figures from two sources: tallies that other code fills during play, and
 * samples taken here each frame. Awake clears the tallies, LateUpdate finds the ship and raises
 * the projectile peak, and WriteReport combines both without changing either.
 */
#include "level/LevelRunStats.h"

#include "combat/HitTally.h"
#include "combat/PlayerShip.h"
#include "combat/Shield.h"
#include "combat/SimpleHull.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeInfo.h"
#include "weapons/Bullet.h"
#include "weapons/BulletArea.h"
#include "weapons/ShotTally.h"

namespace deckstar {

DECKSTAR_REGISTER(LevelRunStats)

namespace {

nlohmann::json CountsJson(const HitTally::Counts& c) {
    return {{"hits", c.Hits}, {"shield", c.ShieldDamage}, {"hull", c.HullDamage}};
}

}  // namespace

void LevelRunStats::Awake() {
    ShotTally::Reset();
    HitTally::Reset();
}

void LevelRunStats::LateUpdate() {
    // The ship is looked for until it first shows up (it may be made at the level's start);
    // once seen, losing it means it was destroyed.
    if (!shipSeen_)
        if (PlayerShip* ship = FindObjectOfType<PlayerShip>()) {
            // Held as a Ref, so WriteReport can find it empty once the ship is gone, while
            // shipSeen_ stays true.
            ship_ = ship;
            shipSeen_ = true;
        }
    BulletArea* area = BulletArea::Find();
    Transform* parent = area ? area->BulletParent() : nullptr;
    // Without a projectile parent there is nothing to count, and the peak stands.
    if (!parent) return;
    // Every frame over every projectile: the registered type is asked, not a dynamic cast.
    const TypeInfo& bullet = Bullet::StaticType();
    int32_t alive = 0;
    for (const Transform* child : parent->Children())
        for (const auto& c : child->GetGameObject()->Components())
            if (c->GetType().IsA(bullet)) {
                // Counts objects, not components: the break keeps an object with two matching
                // components from counting twice. Direct children of the parent are looked at, not
                // deeper ones.
                ++alive;
                break;
            }
    // Samples of 3, 5 and 2 leave a peak of 5.
    if (alive > peakProjectiles_) peakProjectiles_ = alive;
}

void LevelRunStats::WriteReport(nlohmann::json& report) const {
    // Stays null if no ship was ever seen, which tells that case from a destroyed ship, reported
    // below with zeros.
    nlohmann::json player = nullptr;
    if (const PlayerShip* ship = ship_.Get()) {
        const SimpleHull* hull = ship->Hull();
        const Shield* shield = ship->Shield();
        const int32_t hullLeft = hull ? hull->CurrentDurability() : 0;
        // A ship already marked for destruction is reported as not alive even with hull left, and
        // a shield that is down counts as 0 whatever power it holds.
        player = {{"hull", hullLeft},
                  {"shield", shield && shield->IsUp() ? shield->Power() : 0},
                  {"alive", hullLeft > 0 && !ship->IsDestroyRequested()}};
    } else if (shipSeen_) {
        player = {{"hull", 0}, {"shield", 0}, {"alive", false}};
    }
    report["player"] = player;

    const HitTally::Counts& enemies = HitTally::Of(HitTally::Target::Enemy);
    report["damage"] = {{"taken", CountsJson(HitTally::Of(HitTally::Target::Player))},
                        {"dealt", CountsJson(enemies)},
                        {"enemies_killed", enemies.Destroyed}};

    // Made an object explicitly, so a run without shots gives {} and not null.
    nlohmann::json byGun = nlohmann::json::object();
    for (const auto& [kind, count] : ShotTally::Counts()) byGun[kind] = count;
    report["shots"] = {{"total", ShotTally::Total()}, {"by_gun", byGun}};
    report["projectiles"] = {{"peak_alive", peakProjectiles_}};
}

}  // namespace deckstar
