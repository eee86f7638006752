/*
 * Chooses what a turret should face by comparing two searches: the projectile nearest the player's
 * ship and the enemy nearest the selector. Both accept only objects on ThreatLayer, which Start
 * sets from the layer's name, replacing any value loaded into the field. Nothing is cached, so
 * each query searches the objects again.
 */
#include "weapons/TargetSelector.h"

#include "combat/Enemy.h"
#include "combat/PlayerShip.h"
#include "platform/core/Layers.h"
#include "platform/core/TypeInfo.h"
#include "weapons/Bullet.h"

namespace deckstar {

DECKSTAR_REGISTER(TargetSelector, DECKSTAR_FIELD(Angle), DECKSTAR_FIELD(ThreatLayer))

void TargetSelector::Start() { ThreatLayer = Layers::NameToLayer("Enemy"); }

Bullet* TargetSelector::GetHighestThreatBullet() const {
    std::vector<Bullet*> all = FindObjectsOfType<Bullet>();
    if (all.empty()) return nullptr;
    PlayerShip* ship = GetComponentInParent<PlayerShip>();
    if (!ship) return nullptr;
    const Transform& s = ship->GetTransform();
    BulletArea* area = BulletArea::Find();
    // Ordered by distance from the ship they threaten.
    Bullet* best = nullptr;
    float bestDistance = 0.0f;
    for (Bullet* bullet : all) {
        const Transform& b = bullet->GetTransform();
        Vector3 p = b.Position();
        // At the default Angle of 90 only bullets facing away from the ship drop out here.
        if (Vector3::Angle(b.Forward(), s.Position() - p) > Angle) continue;
        if (area && !area->InVisualBounds(p)) continue;
        if (b.ObjectLayer() != ThreatLayer) continue;
        if (Vector3::Dot(s.Forward(), p - s.Position()) < 0.1f) continue;
        if (bullet->GetComponent<SpiralVolley>()) continue;
        float d = (p - s.Position()).SqrMagnitude();
        // bestDistance starts at 0, so without the null test no bullet could ever win.
        if (!best || d < bestDistance) {
            best = bullet;
            bestDistance = d;
        }
    }
    return best;
}

GameObject* TargetSelector::GetHighestThreat() const {
    Bullet* b = GetHighestThreatBullet();
    Enemy* e = GetClosest<Enemy>();
    if (!b) return e ? e->GetGameObject() : nullptr;
    if (!e) return b->GetGameObject();
    // The final comparison measures both from the selector, not the ship; a tie goes to the enemy.
    Vector3 self = GetTransform().Position();
    float db = Vector3::Distance(b->GetTransform().Position(), self);
    float de = Vector3::Distance(e->GetTransform().Position(), self);
    return db < de ? b->GetGameObject() : e->GetGameObject();
}

}  // namespace deckstar
