#pragma once

#include "level/EnemyWave.h"

namespace deckstar {

class EnemyMovement;
class EnemyNode;
class EnemyPattern;

// A sub-wave: releases its enemies one per SpawnDelay from SpawnPoint and sends each to its
// place in EndPattern with a copy of Movement. Finished when all left and none is alive.
class SimpleEnemyWave : public EnemyWave {
    DECKSTAR_COMPONENT(SimpleEnemyWave, EnemyWave)

    Ref<EnemyNode> SpawnPoint;
    Ref<EnemyPattern> EndPattern;
    Ref<EnemyMovement> Movement;
    float SpawnDelay = 1.0f;

    void Init(Vector3 offset, float spawnDelay) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    deckstar::Enemy* SpawnEnemy();
    void RemoveEnemy(deckstar::Enemy* enemy);
    // Adds to destination a component of the same kind as component with every public setting
    // copied, and returns it.
    static Component* CopyComponent(const Component& component, GameObject& destination);

protected:
    virtual deckstar::Enemy* InstantiateEnemy();

private:
    float LastSPawnTime = 0.0f;
};

}  // namespace deckstar
