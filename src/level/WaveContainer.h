#pragma once

#include <vector>

#include "level/EnemyWave.h"

namespace deckstar {

// A wave made of sub-waves run one after another, the next starting once the current one has
// at most OverlapEnemyCount enemies remaining. Releases nothing itself.
class WaveContainer : public EnemyWave {
    DECKSTAR_COMPONENT(WaveContainer, EnemyWave)

    std::vector<Ref<EnemyWave>> SubWaves;
    float SpawnCooldown = 0.0f;
    float OverlapEnemyCount = 1.0f;

    EnemyWave* ActiveWave() const { return activeWave_.Get(); }

    void Update() override;
    void EndWave();
    void OnDestroy() override;

private:
    Ref<EnemyWave> activeWave_;
    float LastSpawnTime = 0.0f;
};

}  // namespace deckstar
