/*
 * Carries a mission from its start to its end and records each step. LoadGameLevel stores the
 * mission, clears the ended mark and switches scene; CompleteLevel or FailLevel later ends it,
 * with EndCurrentLevel letting the first of them through. Report feeds both the kept history and
 * the analytics, reading length and difficulty from CurrentMission, so the mission must be in
 * place before it is called.
 */
#include "level/LevelManager.h"

#include "level/EndMissionManager.h"
#include "level/EnemyManager.h"
#include "platform/core/ManagerRecord.h"
#include "level/SceneSwitch.h"
#include "platform/core/TypeInfo.h"
#include "profile/AnalyticsManager.h"
#include "profile/InventoryManager.h"
#include "platform/util/Log.h"

namespace deckstar {

DECKSTAR_REGISTER(LevelManager)
DECKSTAR_ENUM(LevelManager::LevelLength, Short, Medium, Long, NumLengths)
DECKSTAR_ENUM(LevelManager::LevelDifficulty, Easy, Regular, Hard, NumDifficulties)
DECKSTAR_ENUM(LevelManager::LevelRegion, Energy, Mechanical, NumRegions)

namespace {
ManagerRecord<LevelManager> instance;
}

std::string LevelManager::NameOf(LevelLength length) { return EnumNames<LevelLength>::NameOf(length); }
std::string LevelManager::NameOf(LevelDifficulty difficulty) {
    return EnumNames<LevelDifficulty>::NameOf(difficulty);
}

LevelManager* LevelManager::Instance() {
    if (LevelManager* current = instance.Get()) return current;
    GameObject* go = GameObject::Create("");
    auto* manager = go->AddComponent<LevelManager>();
    instance.Set(manager);
    manager->CurrentMission = std::make_shared<Mission>();
    // Set explicitly because a fresh Mission starts out Easy.
    manager->CurrentMission->Difficulty = LevelDifficulty::Regular;
    manager->CurrentMission->Length = LevelLength::Short;
    // Kept at once rather than at its start step: a manager made on demand by an offer tap
    // would otherwise be destroyed, mission and all, by the scene switch of that same frame.
    DontDestroyOnLoad(go);
    return manager;
}

void LevelManager::Start() { instance.Claim(this); }

void LevelManager::OnDestroy() { instance.Forget(this); }

EndMissionManager* LevelManager::EndMissionManager() {
    // The namespace is spelled out because inside this class the plain name means this method, not
    // the type.
    if (auto* end = GetComponent<deckstar::EndMissionManager>()) return end;
    return GetGameObject()->AddComponent<deckstar::EndMissionManager>();
}

void LevelManager::LoadGameLevel(std::shared_ptr<Mission> mission) {
    // A null mission keeps the current one, so the same mission is flown again.
    if (mission) CurrentMission = std::move(mission);
    // Forgets the previous end, so that the new level can be ended in its turn.
    endedLevel_ = Ref<EnemyManager>();
    Report("LevelStarted");
    SceneSwitch::LoadSceneWithLoadingScreen("GameScene");
}

void LevelManager::CompleteLevel() {
    // The check comes before the reward, so a level that has already ended pays nothing more.
    if (!EndCurrentLevel()) return;
    Report("LevelComplete");
    rewardsRequested_.push_back(CurrentMission->Reward);
    InventoryManager::Instance()->RewardCredits(CurrentMission->Reward);
    EndMissionManager()->EndLevel(true);
}

void LevelManager::FailLevel() {
    if (!EndCurrentLevel()) return;
    Report("LevelFailed");
    EndMissionManager()->EndLevel(false);
}

// Leaves without marking the level as ended and without the end-of-mission step.
void LevelManager::ReturnToMenu() {
    Report("LevelSkip");
    SceneSwitch::LoadSceneWithLoadingScreen("MissionScreen");
}

bool LevelManager::EndCurrentLevel() {
    EnemyManager* runner = EnemyManager::Instance();
    // If the ship is lost and the last wave then clears, the runner's CompleteLevel stops here and
    // the failure stands. Without a runner there is nothing to compare, so the end is accepted.
    if (runner && endedLevel_.Get() == runner) {
        Log::Info("Level already ended; later end ignored");
        return false;
    }
    endedLevel_ = Ref<EnemyManager>(runner);
    return true;
}

void LevelManager::Report(const char* name) {
    LevelLength length = CurrentMission->Length;
    LevelDifficulty difficulty = CurrentMission->Difficulty;
    reports_.push_back({name, length, difficulty});
    // Viewed as a string so that the comparisons below test the text and not the pointer. A name
    // matching none of the three is sent as a skip.
    std::string_view which = name;
    if (which == "LevelStarted") AnalyticsManager::ReportLevelStarted(length, difficulty);
    else if (which == "LevelComplete") AnalyticsManager::ReportLevelComplete(length, difficulty);
    else if (which == "LevelFailed") AnalyticsManager::ReportLevelFailed(length, difficulty);
    else AnalyticsManager::ReportLevelSkip(length, difficulty);
}

}  // namespace deckstar
