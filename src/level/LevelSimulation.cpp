/*
 * Starts missions without the mission screen and dumps generated levels as JSON without playing
 * them. For a played run, ParseMission reads the choice, TrackRun places the recorder that must
 * outlive the scene switch, StartMission loads the level and LevelEnded tells when to stop.
 * DumpWaves instead loads the scene for its generator and templates, then seeds and plans each
 * level in turn. Both paths draw the reward the same way.
 */
#include "level/LevelSimulation.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

#include "level/CardAutoplay.h"
#include "level/EnemyManager.h"
#include "level/EnemyWave.h"
#include "level/LevelRunStats.h"
#include "level/MissionManager.h"
#include "level/RegularMode.h"
#include "level/WavePopulator.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TemplateRef.h"
#include "platform/util/Log.h"
#include "platform/util/Random.h"

namespace deckstar {

namespace {

std::string Lower(std::string text) {
    // Taken as unsigned char because tolower is undefined for negative char values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

template <class E>
std::optional<E> ParseName(const std::string& text, std::initializer_list<E> values) {
    // Case is ignored on both sides, so "hArD" matches Hard. Spaces are not trimmed, so " Hard"
    // matches nothing.
    for (E value : values)
        if (Lower(LevelManager::NameOf(value)) == Lower(text)) return value;
    return std::nullopt;
}

// The credits of a mission as the mission screen would offer it: the game's reward table
// (the template the mission screen places), else the process-wide one.
void GenerateReward(LevelManager::Mission& mission) {
    // The table is read straight from its template, with no copy placed in a scene.
    const GameObject* table = TemplateRef(std::string(LevelSimulation::RewardTable)).Get();
    const MissionManager* manager = table ? table->GetComponent<MissionManager>() : nullptr;
    if (manager) manager->GenerateRewardCredits(mission);
    else MissionManager::Instance()->GenerateRewardCredits(mission);
}

nlohmann::json MissionJson(const LevelManager::Mission& mission) {
    return {{"difficulty", LevelManager::NameOf(mission.Difficulty)},
            {"length", LevelManager::NameOf(mission.Length)},
            {"reward", mission.Reward}};
}

// The templates must be the list whose size was given to PlanLevel, in the same order, since each
// sub-wave names its template by index.
nlohmann::json LevelJson(const WavePopulator::LevelPlan& plan, const std::vector<Ref<EnemyWave>>& templates) {
    nlohmann::json waves = nlohmann::json::array();
    for (const auto& wave : plan.Waves) {
        nlohmann::json subWaves = nlohmann::json::array();
        for (const auto& sub : wave.SubWaves) {
            const EnemyWave* source = templates[sub.TemplateIndex].Get();
            // A template that no longer exists gives an empty name, and the rest of the sub-wave
            // is still written.
            subWaves.push_back({{"Template", source ? source->GetGameObject()->Name() : std::string()},
                                {"Enemy", sub.Enemy.Path()},
                                {"EnemyDifficulty", sub.EnemyDifficulty},
                                {"NumEnemies", sub.NumEnemies},
                                {"AddShield", sub.AddShield},
                                {"WaveOffset", {sub.Offset.x, sub.Offset.y, sub.Offset.z}},
                                {"SpawnDelay", sub.SpawnDelay}});
        }
        waves.push_back({{"Difficulty", wave.Difficulty}, {"SubWaves", std::move(subWaves)}});
    }
    nlohmann::json log = nlohmann::json::array();
    for (const auto& line : plan.Log) log.push_back(line.Text);
    const LevelParameters& p = plan.Parameters;
    return {{"LevelParameters",
             {{"NumWaves", p.NumWaves}, {"DifficultyWeight", p.DifficultyWeight}, {"DifficultySpread", p.DifficultySpread}}},
            {"Waves", std::move(waves)},
            {"Log", std::move(log)}};
}

}  // namespace

// Reads "hard:long" as Hard and Long. On failure the error is filled in and the mission is left as
// it was.
bool LevelSimulation::ParseMission(const std::string& text, LevelManager::Mission& out, std::string& error) {
    using D = LevelManager::LevelDifficulty;
    using L = LevelManager::LevelLength;
    // Splits at the first colon, so "Hard:Long:x" looks up "Long:x" as the length and fails.
    // Without a colon both parts stay unset, and the check below rejects the text.
    size_t colon = text.find(':');
    std::optional<D> difficulty;
    std::optional<L> length;
    if (colon != std::string::npos) {
        difficulty = ParseName<D>(text.substr(0, colon), {D::Easy, D::Regular, D::Hard});
        length = ParseName<L>(text.substr(colon + 1), {L::Short, L::Medium, L::Long});
    }
    if (!difficulty || !length) {
        error = "bad mission \"" + text +
                "\": expected DIFFICULTY:LENGTH, DIFFICULTY one of Easy, Regular, Hard and LENGTH one of Short, Medium, Long";
        return false;
    }
    out.Difficulty = *difficulty;
    out.Length = *length;
    return true;
}

void LevelSimulation::StartMission(const LevelManager::Mission& mission) {
    // The reward is worked out on a copy, which the level manager then shares, so the caller's
    // mission stays unchanged.
    auto chosen = std::make_shared<LevelManager::Mission>(mission);
    GenerateReward(*chosen);
    // Levels reached from the mission screen fly the regular templates (that screen places
    // the regular mode); a run that starts in the level gets the same.
    RegularMode::Instance()->On = true;
    LevelManager::Instance()->LoadGameLevel(chosen);
}

void LevelSimulation::TrackRun(bool autoplay) {
    GameObject* run = GameObject::Create("LevelRun");
    // The run starts outside the level, and loading the level would otherwise destroy the
    // recorder.
    DontDestroyOnLoad(run);
    run->AddComponent<LevelRunStats>();
    if (autoplay) run->AddComponent<CardAutoplay>();
}

bool LevelSimulation::LevelEnded() {
    const EnemyManager* runner = EnemyManager::Instance();
    // False while no runner is registered, so it can be polled before the level has loaded. The
    // std::string makes this a comparison of text, not of pointers.
    return runner && std::string(runner->Outcome()) != "running";
}

void LevelSimulation::DumpWaves(const LevelManager::Mission& mission, uint64_t seed, int count,
                                const std::function<void(nlohmann::json&&)>& sink) {
    // An engine is made just when none is running. Declared first, it is destroyed last, after the
    // references into its scene taken below.
    std::unique_ptr<Engine> own;
    if (!Engine::Current()) own = std::make_unique<Engine>(EngineOptions{});
    Engine& engine = *Engine::Current();

    // Load the level so that its generator and templates exist; its own first-frame build is
    // made and thrown away, quietly.
    bool echo = Log::Echo();
    Log::SetEcho(false);
    SceneManager::LoadScene("GameScene");
    engine.Step();
    engine.Step();
    // Put back to the caller's setting before the lookups, so that the error below is echoed if
    // the caller wanted echo.
    Log::SetEcho(echo);

    WavePopulator* populator = FindObjectOfType<WavePopulator>();
    EnemyManager* runner = FindObjectOfType<EnemyManager>(true);
    if (!populator || !runner) {
        Log::Error("GameScene has no wave generator or wave runner to dump");
        // The sink is not called in this case, so the array form returns an empty array.
        return;
    }
    // Reads the regular templates directly, whatever RegularMode says, to match what StartMission
    // flies.
    std::vector<Ref<EnemyWave>> templates = EnemyManager::CollectWaveTemplates(runner->RegularWaves.Get());
    auto offered = mission;
    // Drawn once, ahead of the seeding below, so every level of the dump carries the same reward.
    GenerateReward(offered);
    nlohmann::json missionJson = MissionJson(offered);
    for (int i = 0; i < count; ++i) {
        uint64_t levelSeed = seed + static_cast<uint64_t>(i);
        // Seeded afresh for each level, so a plan does not depend on the ones before it: seed 100
        // with count 3 uses 100, 101 and 102, and seed 102 with count 1 starts from the same
        // random state as that third level.
        Random::Seed(levelSeed);
        WavePopulator::LevelPlan plan =
            populator->PlanLevel(mission.Length, mission.Difficulty, static_cast<int>(templates.size()));
        nlohmann::json level = LevelJson(plan, templates);
        level["Seed"] = levelSeed;
        level["Mission"] = missionJson;
        // Handed over one at a time, so a caller can write out a long dump without holding it in
        // memory.
        sink(std::move(level));
    }
}

// Collects the levels in seed order; a count of zero or less gives an empty array.
nlohmann::json LevelSimulation::DumpWaves(const LevelManager::Mission& mission, uint64_t seed, int count) {
    nlohmann::json levels = nlohmann::json::array();
    DumpWaves(mission, seed, count, [&levels](nlohmann::json&& level) { levels.push_back(std::move(level)); });
    return levels;
}

}  // namespace deckstar
