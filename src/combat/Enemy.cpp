/*
 * Keeps the list of enabled enemies and raises the finished notification. Enabling adds an enemy,
 * disabling or destroying removes it, and all access goes through Active(), which first checks
 * that the list belongs to the current engine.
 */
#include "combat/Enemy.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(Enemy, DECKSTAR_FIELD(Visual), DECKSTAR_FIELD(Difficulty), DECKSTAR_FIELD(Speed))

namespace {

// Tied to the engine it was filled in, so a later engine (tests make several) starts empty.
struct ActiveList {
    const Engine* engine = nullptr;
    std::vector<Enemy*> enemies;
};
std::vector<Enemy*>& Active() {
    static ActiveList list;
    if (list.engine != Engine::Current()) {
        list.engine = Engine::Current();
        list.enemies.clear();
    }
    return list.enemies;
}
void Forget(Enemy* enemy) {
    std::vector<Enemy*>& active = Active();
    active.erase(std::remove(active.begin(), active.end(), enemy), active.end());
}

}  // namespace

const std::vector<Enemy*>& Enemy::ActiveEnemies() { return Active(); }

void Enemy::OnEnable() {
    // Removing first keeps an enemy from being listed twice.
    Forget(this);
    Active().push_back(this);
}

void Enemy::OnDisable() { Forget(this); }

void Enemy::OnDestroy() {
    Forget(this);
    if (finished_) return;
    // Set before the event, so a listener that leads back here cannot raise it again.
    finished_ = true;
    OnFinished.Invoke(this);
}

}  // namespace deckstar
