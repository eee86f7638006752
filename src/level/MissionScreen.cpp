/*
 * Fills the mission list with offers and supplies the colours that mark them. Start records the
 * screen before handing out missions, because the panels ask for colours through the recorded
 * instance while they set their texts. Rewards come from the MissionManager table, and Update
 * hides the list while the menu overlay is up.
 */
#include "level/MissionScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ManagerRecord.h"
#include "level/MissionManager.h"
#include "level/MissionOfferPanel.h"
#include "level/RandomSource.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(MissionScreen, DECKSTAR_FIELD(MissionUI), DECKSTAR_FIELD(MenuOverlay), DECKSTAR_FIELD(Easy),
                  DECKSTAR_FIELD(Regular), DECKSTAR_FIELD(Hard))

namespace {
ManagerRecord<MissionScreen> instance;
}

MissionScreen* MissionScreen::Instance() { return instance.Get(); }

void MissionScreen::GenerateRewardCredits(LevelManager::Mission& mission) const {
    MissionManager::Instance()->GenerateRewardCredits(mission);
}

namespace {
// 0 easy, 1 regular, 2 hard.
Color TierColor(int tier) {
    MissionScreen* screen = MissionScreen::Instance();
    if (tier == 1) return screen ? screen->Regular : MissionScreen::DefaultRegular;
    if (tier == 2) return screen ? screen->Hard : MissionScreen::DefaultHard;
    return screen ? screen->Easy : MissionScreen::DefaultEasy;
}
}  // namespace

Color MissionScreen::ColorOf(LevelManager::LevelDifficulty difficulty) {
    using D = LevelManager::LevelDifficulty;
    return TierColor(difficulty == D::Regular ? 1 : difficulty == D::Hard ? 2 : 0);
}

Color MissionScreen::ColorOf(LevelManager::LevelLength length) {
    using L = LevelManager::LevelLength;
    return TierColor(length == L::Medium ? 1 : length == L::Long ? 2 : 0);
}

void MissionScreen::Start() {
    instance.Set(this);
    std::vector<MissionOfferPanel*> panels = GetComponentsInChildren<MissionOfferPanel>(false);
    std::vector<MissionPtr> missions;
    auto first = std::make_shared<LevelManager::Mission>();
    GenerateRewardCredits(*first);
    missions.push_back(first);
    while (missions.size() < panels.size()) missions.push_back(GetMission(missions));
    for (size_t i = 0; i < panels.size(); ++i) panels[i]->SetMission(missions[i]);
}

void MissionScreen::Update() {
    GameObject* overlay = MenuOverlay.Get();
    bool overlayOpen = overlay && overlay->ActiveInHierarchy();
    // SetActive is called just when the state has to change. A missing overlay counts as closed.
    if (GameObject* list = MissionUI.Get(); list && list->ActiveSelf() == overlayOpen) list->SetActive(!overlayOpen);
}

// Draws difficulty, then length, up to ten times until the pair is new and at most one existing
// offer shares either value. Beside Easy Short, Easy Medium fits, but after those two a third Easy
// does not. Once each difficulty appears twice nothing fits, and the tenth draw is kept as it is,
// so the loop ends in any case.
MissionScreen::MissionPtr MissionScreen::GetMission(const std::vector<MissionPtr>& missions) {
    RandomSource& random = random_ ? *random_ : RandomSource::Default();
    // Value can return exactly 1, which would give 3, hence the cap at 2; 0.5 gives floor(1.5) =
    // 1.
    auto draw = [&random] { return std::min(2, static_cast<int>(std::floor(random.Value() * 3))); };
    auto m = std::make_shared<LevelManager::Mission>();
    for (int attempt = 1; attempt <= 10; ++attempt) {
        m->Difficulty = static_cast<LevelManager::LevelDifficulty>(draw());
        m->Length = static_cast<LevelManager::LevelLength>(draw());
        int sameDifficulty = 0, sameLength = 0, samePair = 0;
        for (const MissionPtr& other : missions) {
            bool d = other->Difficulty == m->Difficulty;
            bool l = other->Length == m->Length;
            sameDifficulty += d;
            sameLength += l;
            samePair += d && l;
        }
        if (sameDifficulty <= 1 && sameLength <= 1 && samePair == 0) break;
    }
    // The reward waits until the pair is settled, since it depends on both values.
    GenerateRewardCredits(*m);
    return m;
}

}  // namespace deckstar
