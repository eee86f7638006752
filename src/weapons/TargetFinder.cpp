#include "weapons/TargetFinder.h"

#include "combat/Enemy.h"
#include "combat/PlayerShip.h"
#include "platform/core/Object.h"
#include "weapons/Bullet.h"
#include "weapons/BulletArea.h"

namespace deckstar {

namespace {
template <class T, class Accept>
T* Nearest(const Vector3& from, Accept accept) {
    BulletArea* area = BulletArea::Find();
    T* best = nullptr;
    float bestDistance = 0.0f;
    for (T* candidate : FindObjectsOfType<T>()) {
        Vector3 p = candidate->GetTransform().Position();
        if (area && !area->InVisualBounds(p)) continue;
        if (!accept(*candidate, p)) continue;
        float d = (p - from).SqrMagnitude();
        if (!best || d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}
}  // namespace

Enemy* TargetFinder::ClosestToPlayer(const PlayerShip& ship) {
    return Nearest<Enemy>(ship.GetTransform().Position(), [](Enemy&, const Vector3&) { return true; });
}

Bullet* TargetFinder::ClosestToPlayerOnLayer(const PlayerShip& ship, int layer) {
    const Transform& s = ship.GetTransform();
    return Nearest<Bullet>(s.Position(), [&](Bullet& bullet, const Vector3& p) {
        return bullet.GetGameObject()->Layer() == layer && Vector3::Dot(s.Forward(), p - s.Position()) > 0.0f;
    });
}

}  // namespace deckstar
