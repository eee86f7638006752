#pragma once

#include <cstdint>
#include <vector>

#include "level/EnemyWave.h"
#include "platform/core/Ref.h"
#include "platform/sim/ReportSource.h"
#include "platform/util/ScopedConnection.h"

namespace deckstar {

class WavePopulator;
class WaveScreen;

// The level's wave runner: builds every wave at its start, runs them one after another with
// the wave notice in between, and completes the level when none is left.
class EnemyManager : public Component, public ReportSource {
    DECKSTAR_COMPONENT(EnemyManager, Component)

    float SpawnCooldown = 1.0f;
    Ref<GameObject> RegularWaves;
    Ref<GameObject> DevelopmentWaves;
    Ref<deckstar::WavePopulator> WavePopulator;
    Ref<deckstar::WaveScreen> WaveScreen;

    // The runner of the current level scene; set when it starts.
    static EnemyManager* Instance();

    int32_t CurrentWave() const { return currentWave_; }
    int32_t NumWaves() const { return numWaves_; }
    EnemyWave* ActiveWave() const { return ActiveWave_.Get(); }
    const std::vector<Ref<EnemyWave>>& AvailableEnemyWaves() const { return AvailableEnemyWaves_; }
    const std::vector<Ref<EnemyWave>>& EnemyWaves() const { return EnemyWaves_; }

    // Every wave template on root and its active descendants, ordered by each one's position
    // among its parent's children (stable, so equal positions keep the collection order).
    static std::vector<Ref<EnemyWave>> CollectWaveTemplates(GameObject* root);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void EndWave();
    void Resume();

    // Enemies released and enemies gone (killed, removed or destroyed with their wave).
    void CountSpawned() { ++enemiesSpawned_; }
    void CountDestroyed() { ++enemiesDestroyed_; }
    int32_t EnemiesSpawned() const { return enemiesSpawned_; }
    int32_t EnemiesDestroyed() const { return enemiesDestroyed_; }
    // "running" until the level completes or fails.
    const char* Outcome() const;

    void WriteReport(nlohmann::json& report) const override;

private:
    float LastSPawnTime = 0.0f;
    std::vector<Ref<EnemyWave>> AvailableEnemyWaves_;
    std::vector<Ref<EnemyWave>> EnemyWaves_;
    Ref<EnemyWave> ActiveWave_;
    int32_t currentWave_ = 0;
    int32_t numWaves_ = 0;
    int32_t enemiesSpawned_ = 0;
    int32_t enemiesDestroyed_ = 0;
    ScopedConnection resumeConnection_;
};

}  // namespace deckstar
