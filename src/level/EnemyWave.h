#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TemplateRef.h"
#include "platform/math/Vector3.h"
#include "platform/util/Event.h"

namespace deckstar {

class Enemy;

// Anything that can be run as a wave: the enemy kind it releases, its counts, the enemies
// still alive and the event raised when it is over. It does nothing until activated.
class EnemyWave : public Component {
    DECKSTAR_COMPONENT(EnemyWave, Component)

    TemplateRef Enemy;
    int32_t NumEnemies = 0;
    bool AddShield = true;
    Event<> OnFinished;

    bool Active() const { return active_; }
    int32_t NumEnemiesSpawned() const { return numEnemiesSpawned_; }
    const std::vector<Ref<deckstar::Enemy>>& ActiveEnemies() const { return activeEnemies_; }

    // Enemies not yet released plus released ones still alive.
    virtual int32_t NumEnemiesRemaining() const;
    virtual void Activate() { active_ = true; }
    virtual void Init(Vector3 offset, float spawnDelay);

protected:
    int32_t numEnemiesSpawned_ = 0;
    std::vector<Ref<deckstar::Enemy>> activeEnemies_;

private:
    bool active_ = false;
};

}  // namespace deckstar
