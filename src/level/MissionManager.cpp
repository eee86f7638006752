/*
 * Looks up a mission's reward in a table of nine amounts, one per pair of difficulty and length.
 * The table is a component with one recorded instance, made on demand when a caller asks and none
 * is recorded. Start claims the record and OnDestroy gives it up.
 */
#include "level/MissionManager.h"

#include "platform/core/ManagerRecord.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(MissionManager, DECKSTAR_FIELD(EasyShort), DECKSTAR_FIELD(EasyMedium), DECKSTAR_FIELD(EasyLong),
                  DECKSTAR_FIELD(RegularShort), DECKSTAR_FIELD(RegularMedium), DECKSTAR_FIELD(RegularLong),
                  DECKSTAR_FIELD(HardShort), DECKSTAR_FIELD(HardMedium), DECKSTAR_FIELD(HardLong))

namespace {
ManagerRecord<MissionManager> instance;
}

MissionManager* MissionManager::Instance() {
    if (MissionManager* current = instance.Get()) return current;
    GameObject* go = GameObject::Create("MissionManager");
    auto* manager = go->AddComponent<MissionManager>();
    // Recorded here rather than left to Start, so a second call before Start has run finds this
    // manager.
    instance.Set(manager);
    DontDestroyOnLoad(go);
    return manager;
}

void MissionManager::Start() { instance.Claim(this); }

void MissionManager::OnDestroy() { instance.Forget(this); }

void MissionManager::GenerateRewardCredits(LevelManager::Mission& mission) const {
    using D = LevelManager::LevelDifficulty;
    using L = LevelManager::LevelLength;
    // Any length other than Short or Medium takes the third amount, just as any difficulty other
    // than Easy or Regular takes the hard row.
    auto pick = [&mission](int32_t s, int32_t m, int32_t l) {
        return mission.Length == L::Short ? s : mission.Length == L::Medium ? m : l;
    };
    if (mission.Difficulty == D::Easy) mission.Reward = pick(EasyShort, EasyMedium, EasyLong);
    else if (mission.Difficulty == D::Regular) mission.Reward = pick(RegularShort, RegularMedium, RegularLong);
    else mission.Reward = pick(HardShort, HardMedium, HardLong);
}

}  // namespace deckstar
