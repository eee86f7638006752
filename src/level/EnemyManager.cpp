/*
 * Drives a level's waves as a queue built in Start and consumed by Update. Update takes the front
 * wave, activates it and then idles while that wave is active. The wave's OnFinished leads to
 * EndWave, which destroys the wave, raises the wave notice and disables the runner; the notice's
 * own OnFinished leads to Resume, which enables it again. Once the queue is empty, Update hands
 * over to LevelManager, whose reports Outcome and WriteReport later read back.
 */
#include "level/EnemyManager.h"

#include <algorithm>

#include "level/LevelManager.h"
#include "platform/core/ManagerRecord.h"
#include "level/RegularMode.h"
#include "level/WavePopulator.h"
#include "level/WaveScreen.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(EnemyManager, DECKSTAR_FIELD(SpawnCooldown), DECKSTAR_FIELD(RegularWaves),
                  DECKSTAR_FIELD(DevelopmentWaves), DECKSTAR_FIELD(WavePopulator), DECKSTAR_FIELD(WaveScreen))

namespace {
ManagerRecord<EnemyManager> instance;
}

EnemyManager* EnemyManager::Instance() { return instance.Get(); }

// A null root gives an empty list.
std::vector<Ref<EnemyWave>> EnemyManager::CollectWaveTemplates(GameObject* root) {
    std::vector<EnemyWave*> found;
    if (root) found = root->GetComponentsInChildren<EnemyWave>(false);
    std::stable_sort(found.begin(), found.end(), [](const EnemyWave* a, const EnemyWave* b) {
        return a->GetTransform().SiblingIndex() < b->GetTransform().SiblingIndex();
    });
    return {found.begin(), found.end()};
}

void EnemyManager::Start() {
    // LevelManager tells levels apart by this instance, so it is registered before any wave can
    // run.
    instance.Set(this);
    GameObject* root = RegularMode::Instance()->On ? RegularWaves.Get() : DevelopmentWaves.Get();
    AvailableEnemyWaves_ = CollectWaveTemplates(root);
    if (deckstar::WavePopulator* populator = WavePopulator.Get()) populator->PopulateWaves(EnemyWaves_, AvailableEnemyWaves_);
    // Kept apart from the queue, which shrinks as waves are taken.
    numWaves_ = static_cast<int32_t>(EnemyWaves_.size());
    if (deckstar::WaveScreen* screen = WaveScreen.Get()) resumeConnection_ = screen->OnFinished.AddScoped([this] { Resume(); });
}

void EnemyManager::Update() {
    // With a cooldown of 1 and the last wave over at 10.0, a frame at 10.5 returns here (1 > 0.5)
    // and one at 11.0 goes on.
    if (ActiveWave_.Get() || SpawnCooldown > Time::Now() - LastSPawnTime) return;
    if (EnemyWaves_.empty()) {
        // Disabled before the level ends, so later frames do not ask for completion again.
        SetEnabled(false);
        LevelManager::Instance()->CompleteLevel();
        return;
    }
    EnemyWave* wave = EnemyWaves_.front().Get();
    EnemyWaves_.erase(EnemyWaves_.begin());
    // Counts from 1: with 5 waves in total, taking the first leaves 4, and 5 - 4 = 1.
    currentWave_ = numWaves_ - static_cast<int32_t>(EnemyWaves_.size());
    ActiveWave_ = Ref<EnemyWave>(wave);
    if (!wave) return;  // destroyed before its turn: the next frame moves on
    // ActiveWave_ is set and EndWave subscribed before activation, so a wave that finishes inside
    // Activate is still ended properly.
    wave->OnFinished.Add(this, &EnemyManager::EndWave);
    wave->Activate();
}

void EnemyManager::EndWave() {
    EnemyWave* wave = ActiveWave_.Get();
    // A repeated call finds no active wave and changes nothing.
    if (!wave) return;
    wave->OnFinished.Remove(this, &EnemyManager::EndWave);
    Destroy(wave->GetGameObject());
    ActiveWave_ = Ref<EnemyWave>();
    LastSPawnTime = Time::Now();
    if (deckstar::WaveScreen* screen = WaveScreen.Get()) screen->Show(currentWave_);
    SetEnabled(false);
}

void EnemyManager::Resume() {
    SetEnabled(true);
    // Restarts the cooldown, so time spent on the notice does not count: with a cooldown of 1, a
    // notice closed at 34 allows the next wave from 35.
    LastSPawnTime = Time::Now();
}

void EnemyManager::OnDestroy() {
    // This subscription holds a plain pointer to the runner, so it is taken back by hand if a wave
    // is still running.
    if (EnemyWave* wave = ActiveWave_.Get()) wave->OnFinished.Remove(this, &EnemyManager::EndWave);
}

// The reports span several levels, so they are read from the back: started, failed, started gives
// "running". A "LevelSkip" entry is passed over.
const char* EnemyManager::Outcome() const {
    const auto& reports = LevelManager::Instance()->Reports();
    // The newest end report after the newest start tells how this level ended.
    for (auto it = reports.rbegin(); it != reports.rend(); ++it) {
        if (it->Name == "LevelComplete") return "completed";
        if (it->Name == "LevelFailed") return "failed";
        if (it->Name == "LevelStarted") break;
    }
    return "running";
}

void EnemyManager::WriteReport(nlohmann::json& report) const {
    LevelManager* level = LevelManager::Instance();
    const auto& mission = *level->CurrentMission;
    report["mission"] = {{"difficulty", LevelManager::NameOf(mission.Difficulty)},
                         {"length", LevelManager::NameOf(mission.Length)},
                         {"reward", mission.Reward}};
    report["outcome"] = Outcome();
    report["waves"] = {{"current", currentWave_}, {"total", numWaves_}};
    report["enemies"] = {{"spawned", enemiesSpawned_}, {"destroyed", enemiesDestroyed_}};
    // Holds the level manager's whole history, not just this level's entries.
    nlohmann::json reports = nlohmann::json::array();
    for (const auto& r : level->Reports())
        reports.push_back({{"name", r.Name}, {"length", LevelManager::NameOf(r.Length)},
                           {"difficulty", LevelManager::NameOf(r.Difficulty)}});
    report["levelReports"] = reports;
    nlohmann::json rewards = nlohmann::json::array();
    for (int32_t credits : level->RewardsRequested()) rewards.push_back(credits);
    report["rewardsRequested"] = rewards;
}

}  // namespace deckstar
