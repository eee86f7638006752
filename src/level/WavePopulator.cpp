/*
 * Turns a length and a difficulty into waves of enemies. GenerateParams draws the number of waves
 * and the weight, WaveDifficulty gives each wave its value, and PlanWave makes the random choices
 * for its sub-waves. PopulateWaves then copies templates and applies the plans to them, while
 * PlanLevel stops at the plan and captures the log. Both use the same planning methods, and the
 * order of the draws is part of the result: a draw added, dropped or moved shifts those after it.
 * testing_ and capture_ hold state for one call and are reset at its end.
 */
#include "level/WavePopulator.h"

#include <algorithm>
#include <cmath>

#include "combat/Enemy.h"
#include "level/DebugManager.h"
#include "level/EnemyWave.h"
#include "level/LevelText.h"
#include "level/RandomSource.h"
#include "level/WaveContainer.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(WavePopulator, DECKSTAR_FIELD(NumShortWaves), DECKSTAR_FIELD(NumRegularWaves),
                  DECKSTAR_FIELD(NumLongWaves), DECKSTAR_FIELD(EasyDifficultyWeight),
                  DECKSTAR_FIELD(RegularDifficultyWeight), DECKSTAR_FIELD(HardDifficultyWeight),
                  DECKSTAR_FIELD(LengthSpread), DECKSTAR_FIELD(DifficultySpread), DECKSTAR_FIELD(NumEnemiesSpread),
                  DECKSTAR_FIELD(MaxEasyEnemies), DECKSTAR_FIELD(MaxRegularEnemies), DECKSTAR_FIELD(MaxHardEnemies),
                  DECKSTAR_FIELD(AddShieldFactor), DECKSTAR_FIELD(FrontWaveOffset), DECKSTAR_FIELD(AvailableEnemies))

namespace {

// Null for an empty template or one without an Enemy component.
const Enemy* KindOf(const TemplateRef& kind) {
    const GameObject* go = kind.Get();
    return go ? go->GetComponent<Enemy>() : nullptr;
}

}  // namespace

TemplateRef WavePopulator::TestingEnemy() const {
    // Set while a level is being made, even when it holds an empty template, so the lookup below
    // is skipped then.
    if (testing_) return *testing_;
#if DECKSTAR_DEVELOPMENT
    if (DebugManager* debug = DebugManager::Instance(); debug && debug->TestingEnemy.Get()) return debug->TestingEnemy;
#endif
    return TemplateRef();
}

void WavePopulator::SetRandomSource(RandomSource* source) { random_ = source; }

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int WavePopulator::Nearest(float x) { return static_cast<int>(std::nearbyint(x)); }

float WavePopulator::WaveDifficulty(const LevelParameters& p, int i) {
    float w = p.DifficultyWeight;
    float s = p.DifficultySpread;
    // Rises in equal steps from w - s and stops one step short of w. With w = 6, s = 2 and 4
    // waves: 4, 4.5, 5, 5.5.
    return (w - s) + (static_cast<float>(i) / static_cast<float>(p.NumWaves)) * s;
}

void WavePopulator::Write(LogLevel level, std::string text) {
    if (capture_) capture_->push_back({level, std::move(text)});
    else Log::Write(level, std::move(text));
}

void WavePopulator::LogWave(LevelManager::LevelDifficulty difficulty, float waveDifficulty) {
    Write(LogLevel::Info, "Populating wave: " + LevelManager::NameOf(difficulty) + " -> " + LevelText::Number(waveDifficulty));
}

// Takes exactly one draw. A count of 4 maps 0.6 to 2, and a draw of exactly 1 gives 4, which is
// clamped to 3. The count must be at least 1, or the clamp's bounds cross.
int WavePopulator::DrawIndex(int count) {
    RandomSource& random = random_ ? *random_ : RandomSource::Default();
    int index = static_cast<int>(std::floor(random.Value() * static_cast<float>(count)));
    return std::clamp(index, 0, count - 1);
}

LevelParameters WavePopulator::GenerateParams() {
    LevelManager* level = LevelManager::Instance();
    return GenerateParams(level->Length(), level->Difficulty());
}

LevelParameters WavePopulator::GenerateParams(LevelManager::LevelLength length, LevelManager::LevelDifficulty difficulty) {
    using Length = LevelManager::LevelLength;
    using Difficulty = LevelManager::LevelDifficulty;
    int b = length == Length::Medium ? NumRegularWaves : length == Length::Long ? NumLongWaves : NumShortWaves;
    int n = GetLengthVariation(b);
    float base = difficulty == Difficulty::Regular ? RegularDifficultyWeight
                 : difficulty == Difficulty::Hard  ? HardDifficultyWeight
                                                   : EasyDifficultyWeight;
    float w = GetDifficultyWeighting(base, n, b);
    // A third of the weight becomes the spread, so a level of weight 6 starts at 4.
    return LevelParameters{n, w, w / 3.0f};
}

int WavePopulator::GetLengthVariation(int mid) {
    RandomSource& random = random_ ? *random_ : RandomSource::Default();
    float m = static_cast<float>(mid);
    return Nearest(random.Range(m - LengthSpread * 0.5f, m + LengthSpread * 0.5f));
}

float WavePopulator::GetDifficultyWeighting(float baseDifficulty, int numWaves, int BaseNumWaves) {
    float a = LengthSpread * 0.5f;
    float b = static_cast<float>(BaseNumWaves);
    // t is the place of numWaves in the length range, 0 at its lower end and 1 at its upper.
    // Longer levels get a lower weight: for base 6, DifficultySpread 2, a base of 10 waves and
    // LengthSpread 4, 8 waves give 7 and 12 give 5. Values out of range are logged, not corrected.
    float t = (static_cast<float>(numWaves) - (b - a)) / ((a + b) - (b - a));
    if (t < 0 || t > 1) Write(LogLevel::Error, "Bad math: " + LevelText::Number(baseDifficulty));
    float w = (1 - t) * DifficultySpread + (baseDifficulty - DifficultySpread * 0.5f);
    if (w < baseDifficulty - DifficultySpread * 0.5f || w > baseDifficulty + DifficultySpread * 0.5f)
        Write(LogLevel::Error, "Bad math: " + LevelText::Number(baseDifficulty));
    return w;
}

void WavePopulator::PopulateWaves(std::vector<Ref<EnemyWave>>& waves, const std::vector<Ref<EnemyWave>>& availableEnemyWaves) {
    waves.clear();
    testing_ = TestingEnemy();  // looked up once per level, not once per sub-wave
    LevelParameters p = GenerateParams();
    LevelManager::LevelDifficulty difficulty = LevelManager::Instance()->Difficulty();
    for (int i = 0; i < p.NumWaves; ++i) {
        float d = WaveDifficulty(p, i);
        LogWave(difficulty, d);
        GameObject* go = GameObject::Create("Wave(" + std::to_string(i) + ")", &GetTransform());
        go->GetTransform().SetPosition(Vector3::Zero());
        auto* container = go->AddComponent<WaveContainer>();
        PopulateWave(d, *container, availableEnemyWaves);
        waves.push_back(Ref<EnemyWave>(container));
    }
    testing_.reset();
}

WavePopulator::LevelPlan WavePopulator::PlanLevel(LevelManager::LevelLength length,
                                                  LevelManager::LevelDifficulty difficulty, int numTemplates) {
    LevelPlan plan;
    // Points into the local plan, so it has to be cleared before the plan is returned; a later
    // Write could otherwise go to a list that is gone.
    capture_ = &plan.Log;
    testing_ = TestingEnemy();
    plan.Parameters = GenerateParams(length, difficulty);
    for (int i = 0; i < plan.Parameters.NumWaves; ++i) {
        float d = WaveDifficulty(plan.Parameters, i);
        LogWave(difficulty, d);
        plan.Waves.push_back(PlanWave(d, numTemplates));
    }
    capture_ = nullptr;
    testing_.reset();
    return plan;
}

void WavePopulator::PopulateWave(float difficulty, WaveContainer& wave, const std::vector<Ref<EnemyWave>>& availableEnemyWaves) {
    // All draws for the wave happen here, before any copying. A template that no longer exists is
    // skipped below without changing them, so the copies' names can have gaps.
    WavePlan plan = PlanWave(difficulty, static_cast<int>(availableEnemyWaves.size()));
    for (size_t j = 0; j < plan.SubWaves.size(); ++j) {
        const SubWavePlan& sub = plan.SubWaves[j];
        EnemyWave* source = availableEnemyWaves[sub.TemplateIndex].Get();
        if (!source) continue;
        GameObject* copy = Instantiate(*source->GetGameObject(), &wave.GetTransform());
        copy->SetName("EnemyWave(" + std::to_string(j) + ")");
        EnemyWave* copied = copy->GetComponent<EnemyWave>();
        Apply(sub, *copied);
        wave.SubWaves.push_back(Ref<EnemyWave>(copied));
    }
}

WavePopulator::WavePlan WavePopulator::PlanWave(float difficulty, int numTemplates) {
    WavePlan plan;
    plan.Difficulty = difficulty;
    int k = GetNumSubWaves(difficulty);
    if (numTemplates <= 0) {
        // Nothing to copy: the wave has no sub-waves and ends on its first frame.
        Write(LogLevel::Error, "No wave templates to populate a wave from");
        return plan;
    }
    for (int j = 0; j < k; ++j) {
        // The template is drawn before the sub-wave's own choices, but stored after them because
        // PlanSubWave returns a fresh plan.
        int templateIndex = DrawIndex(numTemplates);
        SubWavePlan sub = PlanSubWave(difficulty, j);
        sub.TemplateIndex = templateIndex;
        plan.SubWaves.push_back(std::move(sub));
    }
    return plan;
}

// Below 5 there are 2 sub-waves and no draw. Otherwise r is 5 to 9: at difficulty 7, 5 and 6 give
// 3 sub-waves, two chances in five, and above 9 the result is 3 whatever is drawn.
int WavePopulator::GetNumSubWaves(float difficulty) {
    if (difficulty < 5) return 2;
    RandomSource& random = random_ ? *random_ : RandomSource::Default();
    int r = random.Range(5, 10);
    return static_cast<float>(r) < difficulty ? 3 : 2;
}

void WavePopulator::PopulateSubWave(float difficulty, EnemyWave& wave, int index) {
    Apply(PlanSubWave(difficulty, index), wave);
}

void WavePopulator::SelectEnemy(float difficulty, EnemyWave& wave) {
    SubWavePlan plan;
    PlanEnemy(difficulty, plan);
    wave.Enemy = plan.Enemy;
}

WavePopulator::SubWavePlan WavePopulator::PlanSubWave(float difficulty, int index) {
    SubWavePlan plan;
    PlanEnemy(difficulty, plan);
    // No enemy kind means no enemies, and then no jitter is drawn either.
    plan.NumEnemies = plan.Enemy.Get() ? SelectNumberOfEnemies(plan.EnemyDifficulty, difficulty) : 0;
    RandomSource& random = random_ ? *random_ : RandomSource::Default();
    int r = random.Range(2, 10);
    // A chance that grows with difficulty, then a second draw made only if the first passes. At
    // difficulty 5, r = 2, 3 or 4 passes, three of eight values. A higher AddShieldFactor means
    // fewer shields.
    plan.AddShield = static_cast<float>(r) < difficulty ? random.Value() > AddShieldFactor : false;
    plan.Offset = index % 2 == 1 ? Vector3(0, 0, -FrontWaveOffset) : Vector3::Zero();
    plan.SpawnDelay = SelectDelay(difficulty, static_cast<float>(plan.EnemyDifficulty));
    return plan;
}

void WavePopulator::PlanEnemy(float difficulty, SubWavePlan& plan) {
    // A testing enemy replaces the choice without a draw; index -1 marks it as not taken from
    // AvailableEnemies.
    if (TemplateRef testing = TestingEnemy(); testing.Get()) {
        plan.Enemy = testing;
        plan.EnemyIndex = -1;
        const Enemy* kind = KindOf(plan.Enemy);
        plan.EnemyDifficulty = kind ? kind->Difficulty : 0;
        return;
    }
    std::vector<int> candidates;
    int easiest = -1;
    for (int i = 0; i < static_cast<int>(AvailableEnemies.size()); ++i) {
        const Enemy* kind = KindOf(AvailableEnemies[i]);
        if (!kind) continue;
        // Strictly easier: at difficulty 5, kinds of 2 and 4 qualify and one of 5 does not.
        if (static_cast<float>(kind->Difficulty) < difficulty) candidates.push_back(i);
        // On equal difficulty the earlier kind stays. The lookup cannot be null, as easiest is set
        // only to entries that passed the check above.
        if (easiest < 0 || kind->Difficulty < KindOf(AvailableEnemies[easiest])->Difficulty) easiest = i;
    }
    int chosen = -1;
    if (!candidates.empty()) {
        chosen = candidates[DrawIndex(static_cast<int>(candidates.size()))];
    } else if (easiest >= 0) {
        // No kind is easier than the wave: the easiest kind there is stands in (the draw is
        // still made, so the later draws keep their places).
        DrawIndex(1);
        chosen = easiest;
        Write(LogLevel::Warning, "No enemy kind easier than " + LevelText::Number(difficulty) + "; using the easiest");
    } else {
        Write(LogLevel::Error, "No enemy kinds available");
        return;
    }
    plan.EnemyIndex = chosen;
    plan.Enemy = AvailableEnemies[chosen];
    plan.EnemyDifficulty = KindOf(plan.Enemy)->Difficulty;
}

int WavePopulator::SelectNumberOfEnemies(const Enemy& enemyType, float difficulty) {
    return SelectNumberOfEnemies(enemyType.Difficulty, difficulty);
}

// Picks a band for the wave, then gives fewer enemies the closer the kind is to the wave. With
// weight 6, DifficultySpread 4, ceiling 8, NumEnemiesSpread 3 and difficulty 6.5, low is 4 and c
// is 5. A kind of 4 has closeness 0 and gives 8; a kind of 5 has 0.4, so x is about 6.8 and the
// result 7.
int WavePopulator::SelectNumberOfEnemies(int32_t enemyDifficulty, float difficulty) {
    float weight = EasyDifficultyWeight;
    int32_t ceiling = MaxEasyEnemies;
    if (difficulty > 4 && difficulty < 7) {
        weight = RegularDifficultyWeight;
        ceiling = MaxRegularEnemies;
    } else if (difficulty > 7 && difficulty < 10) {
        weight = HardDifficultyWeight;
        ceiling = MaxHardEnemies;
    }
    float low = weight - DifficultySpread * 0.5f;
    float e = std::max(static_cast<float>(enemyDifficulty), low);
    int c = std::max(3, ceiling - static_cast<int>(NumEnemiesSpread));
    RandomSource& random = random_ ? *random_ : RandomSource::Default();
    float jitter = random.Range(-0.1f, 0.1f);
    // How close the enemy is to the wave, 0 (at or below the band's low value) to 1. A wave at
    // or below the low value itself leaves nothing to divide by: an enemy at the low value then
    // counts as easiest (0), one above it as hardest (1). Kinds harder than the wave (the
    // stand-in when none is easier) count as hardest rather than going negative.
    float span = difficulty - low;
    float closeness = span > 0 ? std::clamp((e - low) / span, 0.0f, 1.0f) : (e > low ? 1.0f : 0.0f);
    float x = jitter + (NumEnemiesSpread * (1 - closeness) + static_cast<float>(c));
    Write(LogLevel::Info, "Num enemies: (" + LevelText::Number(x) + "), Enemy Difficulty (" +
                              std::to_string(enemyDifficulty) + "), difficulty (" + LevelText::Number(difficulty) + ")");
    return Nearest(x);
}

float WavePopulator::SelectDelay(float, float) { return 1.0f; }

void WavePopulator::Apply(const SubWavePlan& plan, EnemyWave& wave) {
    wave.Enemy = plan.Enemy;
    wave.NumEnemies = plan.NumEnemies;
    wave.AddShield = plan.AddShield;
    // A virtual call, so each kind of wave can decide how to use offset and delay. The delay of 1
    // from SelectDelay replaces a SimpleEnemyWave template's own SpawnDelay.
    wave.Init(plan.Offset, plan.SpawnDelay);
}

}  // namespace deckstar
