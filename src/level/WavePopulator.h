#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "level/LevelManager.h"
#include "level/LevelParameters.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TemplateRef.h"
#include "platform/math/Vector3.h"
#include "platform/util/Log.h"

namespace deckstar {

class Enemy;
class EnemyWave;
class RandomSource;
class WaveContainer;

// Builds the whole list of waves of a level from the mission's length and difficulty, the
// wave templates of the level scene and the enemy kinds in AvailableEnemies.
//
// The decisions are made by a planner that creates no objects (so a level can be generated
// many times over, as the wave dump does); PopulateWaves makes the objects from the plan.
// Either way the random draws come in the same order.
class WavePopulator : public Component {
    DECKSTAR_COMPONENT(WavePopulator, Component)

    int32_t NumShortWaves = 2;
    int32_t NumRegularWaves = 6;
    int32_t NumLongWaves = 12;
    float EasyDifficultyWeight = 3.0f;
    float RegularDifficultyWeight = 6.0f;
    float HardDifficultyWeight = 9.0f;
    float LengthSpread = 2.95f;
    float DifficultySpread = 3.0f;
    float NumEnemiesSpread = 3.0f;
    int32_t MaxEasyEnemies = 4;
    int32_t MaxRegularEnemies = 5;
    int32_t MaxHardEnemies = 6;
    float AddShieldFactor = 0.5f;
    float FrontWaveOffset = 80.0f;
    std::vector<TemplateRef> AvailableEnemies;

    // One sub-wave as planned.
    struct SubWavePlan {
        int TemplateIndex = 0;
        int EnemyIndex = -1;  // into AvailableEnemies; -1 for the testing enemy or none at all
        TemplateRef Enemy;
        int32_t EnemyDifficulty = 0;
        int32_t NumEnemies = 0;
        bool AddShield = false;
        Vector3 Offset;
        float SpawnDelay = 1.0f;
    };
    struct WavePlan {
        float Difficulty = 0.0f;
        std::vector<SubWavePlan> SubWaves;
    };
    struct LogLine {
        LogLevel Level;
        std::string Text;
    };
    struct LevelPlan {
        LevelParameters Parameters;
        std::vector<WavePlan> Waves;
        std::vector<LogLine> Log;  // what the generator wrote, in order
    };

    // Where the draws come from; nullptr restores the engine's random source.
    void SetRandomSource(RandomSource* source);

    void PopulateWaves(std::vector<Ref<EnemyWave>>& waves, const std::vector<Ref<EnemyWave>>& availableEnemyWaves);
    // The whole level without creating objects. The lines are kept in the plan, not logged.
    LevelPlan PlanLevel(LevelManager::LevelLength length, LevelManager::LevelDifficulty difficulty, int numTemplates);

    LevelParameters GenerateParams();
    LevelParameters GenerateParams(LevelManager::LevelLength length, LevelManager::LevelDifficulty difficulty);
    int GetLengthVariation(int mid);
    float GetDifficultyWeighting(float baseDifficulty, int numWaves, int BaseNumWaves);
    void PopulateWave(float difficulty, WaveContainer& wave, const std::vector<Ref<EnemyWave>>& availableEnemyWaves);
    int GetNumSubWaves(float difficulty);
    void PopulateSubWave(float difficulty, EnemyWave& wave, int index);
    void SelectEnemy(float difficulty, EnemyWave& wave);
    int SelectNumberOfEnemies(const deckstar::Enemy& enemyType, float difficulty);
    int SelectNumberOfEnemies(int32_t enemyDifficulty, float difficulty);
    float SelectDelay(float waveDifficulty, float enemyDifficulty);

    // The wave difficulty of wave i of a level: from two thirds of W rising by S / n per wave.
    static float WaveDifficulty(const LevelParameters& parameters, int i);
    // nearest(): halves go to the even neighbour.
    static int Nearest(float x);

private:
    WavePlan PlanWave(float difficulty, int numTemplates);
    SubWavePlan PlanSubWave(float difficulty, int index);
    void PlanEnemy(float difficulty, SubWavePlan& plan);
    void Apply(const SubWavePlan& plan, EnemyWave& wave);
    int DrawIndex(int count);
    void Write(LogLevel level, std::string text);
    void LogWave(LevelManager::LevelDifficulty difficulty, float waveDifficulty);

    // The development override of the enemy kind (an empty reference when none).
    TemplateRef TestingEnemy() const;

    RandomSource* random_ = nullptr;
    std::optional<TemplateRef> testing_;
    std::vector<LogLine>* capture_ = nullptr;
};

}  // namespace deckstar
