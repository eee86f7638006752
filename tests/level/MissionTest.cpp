// Missions: the level manager's lifecycle state, the reward table, and the mission screen's
// offers with their texts, on the real mission screen.
#include <set>

#include "LevelFixture.h"
#include "level/EndMissionManager.h"
#include "level/EnemyManager.h"
#include "level/MissionManager.h"
#include "level/MissionOfferPanel.h"
#include "level/MissionScreen.h"
#include "level/RegularMode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/util/Random.h"

namespace deckstar::test {
namespace {

using D = LevelManager::LevelDifficulty;
using L = LevelManager::LevelLength;

// Runs without a scene by default: managers then come into being on first use with their built-in
// values, while tests that load the mission screen get the values set there.
class MissionTest : public LevelTest {
protected:
    // Finds active panels only. Tests index the result and count on scene order, with [0] as
    // Offer1 and [2] as Offer3.
    std::vector<MissionOfferPanel*> Panels() { return FindObjectsOfType<MissionOfferPanel>(); }
};

TEST_F(MissionTest, ManagersAreMadeOnDemandAndDuplicatesGo) {
    LevelManager* level = LevelManager::Instance();
    // Without any LoadGameLevel call there is already a mission to play: Regular, Short, for 100.
    EXPECT_EQ(level->Difficulty(), D::Regular);
    EXPECT_EQ(level->Length(), L::Short);
    EXPECT_EQ(level->CurrentMission->Reward, 100);
    EXPECT_EQ(LevelManager::Instance(), level);
    EXPECT_NE(level->EndMissionManager(), nullptr);
    // Asked twice, the level manager must hand back the same object rather than make another.
    EXPECT_EQ(level->EndMissionManager(), level->EndMissionManager());
    EXPECT_FALSE(RegularMode::Instance()->On);  // nobody placed one: the development templates
    EXPECT_EQ(MissionManager::Instance()->GetGameObject()->Name(), "MissionManager");

    auto mission = level->CurrentMission;
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<LevelManager>();
    // A Ref turns null once its object is destroyed, so it can be asked afterwards, when the plain
    // pointer would dangle.
    Ref<GameObject> secondRef(second);
    Step(2);
    EXPECT_FALSE(secondRef.Get());
    EXPECT_EQ(LevelManager::Instance(), level);
    // The newcomer must go without replacing the mission of the manager that was there first.
    EXPECT_EQ(level->CurrentMission, mission);

    // The level manager and its mission survive scene changes.
    Load("MissionScreen");
    EXPECT_EQ(LevelManager::Instance(), level);
}

TEST_F(MissionTest, LoadGameLevelKeepsTheMissionObjectItself) {
    auto mission = MakeMission(D::Easy, L::Long, 350);
    LevelManager::Instance()->LoadGameLevel(mission);
    // The manager shares the mission by pointer, so this change shows through Difficulty() below.
    mission->Difficulty = D::Hard;  // a later change to that object is the level's change
    EXPECT_EQ(LevelManager::Instance()->CurrentMission, mission);
    EXPECT_EQ(LevelManager::Instance()->Difficulty(), D::Hard);
    const auto& reports = LevelManager::Instance()->Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Name, "LevelStarted");
    EXPECT_EQ(reports[0].Length, L::Long);
    // The report holds the values from the moment the level started, so it still says Easy
    // although the mission is now Hard.
    EXPECT_EQ(reports[0].Difficulty, D::Easy);
}

TEST_F(MissionTest, RewardTableHasOneEntryPerDifficultyAndLength) {
    MissionManager* table = MissionManager::Instance();
    // The order follows the numeric values of the enums, difficulty first and length second, so
    // that an index of d * 3 + l finds the matching entry. The pointers lead into the manager, so
    // writing through them changes its table.
    int32_t* entries[] = {&table->EasyShort,    &table->EasyMedium,    &table->EasyLong,
                          &table->RegularShort, &table->RegularMedium, &table->RegularLong,
                          &table->HardShort,    &table->HardMedium,    &table->HardLong};
    // Every entry starts at 100, which would hide a mix-up, so each gets a value of its own from
    // 10 to 90.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(*entries[i], 100);
        *entries[i] = 10 * (i + 1);
    }
    for (int d = 0; d < 3; ++d)
        for (int l = 0; l < 3; ++l) {
            LevelManager::Mission m;
            m.Difficulty = static_cast<D>(d);
            m.Length = static_cast<L>(l);
            table->GenerateRewardCredits(m);
            // Regular and Long, for instance, are d = 1 and l = 2: 10 * (3 + 2 + 1) = 60, the
            // value given to RegularLong, the sixth entry.
            EXPECT_EQ(m.Reward, 10 * (d * 3 + l + 1)) << d << "," << l;
        }
}

TEST_F(MissionTest, MissionLineIsColouredRichTextAndTheRewardEndsInC) {
    LevelManager::Mission m;
    m.Difficulty = D::Regular;
    m.Length = L::Long;
    // The comparison is exact, including the two spaces between the words and the one at the end.
    // Difficulty and length share one colour scale, so Regular and Medium have the same yellow,
    // and Hard and Long the same red.
    EXPECT_EQ(MissionOfferPanel::FormatMission(m, MissionScreen::ColorOf(m.Difficulty), MissionScreen::ColorOf(m.Length)),
              "<color=#FFEB04FF>Regular</color>  <color=#FF0000FF>Long</color> ");
    m.Difficulty = D::Hard;
    m.Length = L::Medium;
    EXPECT_EQ(MissionOfferPanel::FormatMission(m, MissionScreen::ColorOf(m.Difficulty), MissionScreen::ColorOf(m.Length)),
              "<color=#FF0000FF>Hard</color>  <color=#FFEB04FF>Medium</color> ");
    EXPECT_EQ(MissionOfferPanel::FormatReward(250), "250c");
}

// Draws are floor(U x 3), limited to 2: 0 -> Easy/Short, 0.5 -> Regular/Medium, 1 -> Hard/Long.
TEST_F(MissionTest, OffersAvoidRepeatsUntilTheTenthDraw) {
    auto* screen = GameObject::Create("Screen")->AddComponent<MissionScreen>();
    ScriptedRandom random;
    // The screen is given the address of this local object, so later cases must refill it in
    // place.
    screen->SetRandomSource(&random);
    auto easyShort = MakeMission(D::Easy, L::Short, 100);
    struct Case {
        std::vector<std::shared_ptr<LevelManager::Mission>> Existing;
        std::vector<float> Draws;
        D Difficulty;
        L Length;
        size_t DrawsUsed;
    };
    // Each attempt uses two draws, difficulty then length. In the first case 0, 0 gives
    // Easy/Short, which is taken, and 0, 0.5 gives Easy/Medium. In the second, 0, 1 gives
    // Easy/Long, a new pair but a third Easy, and 1, 0 gives Hard/Short. In the third, 0.5, 0
    // gives Regular/Short, a third Short. In the last, twenty draws make ten attempts.
    const Case cases[] = {
        {{easyShort}, {0, 0, 0, 0.5f}, D::Easy, L::Medium, 4},  // the same pair again is refused
        {{easyShort, MakeMission(D::Easy, L::Medium, 0)}, {0, 1, 1, 0}, D::Hard, L::Short, 4},  // a third Easy is refused
        {{easyShort, MakeMission(D::Hard, L::Short, 0)}, {0.5f, 0, 0.5f, 0.5f}, D::Regular, L::Medium, 4},  // a third Short
        {{easyShort}, std::vector<float>(20, 0.0f), D::Easy, L::Short, 20},  // ten refusals: the tenth stands
    };
    for (const Case& c : cases) {
        // Assigning a new value resets the position and the recorded calls while the address known
        // to the screen stays valid.
        random = ScriptedRandom();
        random.Values = c.Draws;
        auto m = screen->GetMission(c.Existing);
        EXPECT_EQ(m->Difficulty, c.Difficulty);
        EXPECT_EQ(m->Length, c.Length);
        // Calls past the script are recorded too, so this catches attempts beyond the expected
        // one, which would otherwise quietly draw 0.
        EXPECT_EQ(random.Calls.size(), c.DrawsUsed);
        // No scene has set up a reward table here, so every pair earns the default 100. The 0 in
        // some existing missions must not carry over.
        EXPECT_EQ(m->Reward, 100);
    }
}

TEST_F(MissionTest, MissionScreenOffersEasyShortFirstAndDistinctPairs) {
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        // Seeded before the load, because the offers are drawn while the screen starts; each pass
        // is then repeatable.
        Random::Seed(seed);
        Load("MissionScreen");
        std::vector<MissionOfferPanel*> panels = Panels();
        ASSERT_EQ(panels.size(), 4u);
        const auto& first = *panels[0]->Mission();
        EXPECT_EQ(first.Difficulty, D::Easy);
        EXPECT_EQ(first.Length, L::Short);
        EXPECT_EQ(first.Reward, MissionManager::Instance()->EasyShort);
        EXPECT_EQ(FindComponent<Text>("Canvas/MissionUI/Offer1/MissionText")->GetText(),
                  "<color=#00FF00FF>Easy</color>  <color=#00FF00FF>Short</color> ");
        EXPECT_EQ(FindComponent<Text>("Canvas/MissionUI/Offer1/RewardText")->GetText(),
                  std::to_string(first.Reward) + "c");
        std::set<std::pair<D, L>> pairs;
        LevelManager::Mission table;
        for (MissionOfferPanel* panel : panels) {
            const auto& m = *panel->Mission();
            pairs.insert({m.Difficulty, m.Length});
            // Works on a copy, so recomputing the reward leaves the panel's own mission alone and
            // the two can be compared.
            table = m;
            MissionManager::Instance()->GenerateRewardCredits(table);
            EXPECT_EQ(m.Reward, table.Reward);
        }
        // The set drops repeated pairs, so four entries mean four different offers.
        EXPECT_EQ(pairs.size(), 4u);
        // Leaves the mission screen so that the next pass enters it afresh and draws new offers
        // from its own seed.
        SceneManager::LoadScene("GameScene");
        Step();
    }
    // The scene's reward table is the game's: not the defaults.
    EXPECT_EQ(MissionManager::Instance()->RegularMedium, 250);
}

TEST_F(MissionTest, OnePanelOffersOnlyEasyShort) {
    std::string error;
    // Switches at once without running a frame. Load would run the screen's first frame and fill
    // all four panels before three of them could be turned off.
    ASSERT_TRUE(engine->Scenes().SwitchNow("MissionScreen", &error)) << error;
    for (const char* path : {"Canvas/MissionUI/Offer2", "Canvas/MissionUI/Offer3", "Canvas/MissionUI/Offer4"})
        Find(path)->SetActive(false);
    Step();
    std::vector<MissionOfferPanel*> panels = Panels();
    // Inactive panels are not found, so the one left is Offer1, which gets the fixed first offer.
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->Mission()->Difficulty, D::Easy);
    EXPECT_EQ(panels[0]->Mission()->Length, L::Short);
}

TEST_F(MissionTest, OverlayHidesTheListOnTheSameFrame) {
    Load("MissionScreen");
    GameObject* overlay = GameObject::Create("MenuOverlay");
    // Hidden before the screen learns of it, so the first check sees the list in its ordinary
    // state.
    overlay->SetActive(false);
    FindObjectOfType<MissionScreen>()->MenuOverlay = Ref<GameObject>(overlay);
    Step();
    EXPECT_TRUE(Find("Canvas/MissionUI")->ActiveSelf());
    overlay->SetActive(true);
    // One frame between change and check: the screen must notice the overlay within that frame,
    // with no delay to the next.
    Step();
    EXPECT_FALSE(Find("Canvas/MissionUI")->ActiveSelf());
    overlay->SetActive(false);
    Step();
    EXPECT_TRUE(Find("Canvas/MissionUI")->ActiveSelf());
}

TEST_F(MissionTest, TappingAnOfferStartsItsLevel) {
    Load("MissionScreen");
    MissionOfferPanel* panel = Panels()[2];
    auto offered = panel->Mission();
    FindComponent<Button>("Canvas/MissionUI/Offer3/LaunchButton")->Press();
    // Checked before any frame runs: the press itself hands over the very mission on the panel,
    // while the scene changes only in the frames that follow.
    EXPECT_EQ(LevelManager::Instance()->CurrentMission, offered);
    Step(2);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "GameScene") << LastError();
    EnemyManager* runner = EnemyManager::Instance();
    ASSERT_NE(runner, nullptr);
    // The third offer is random, so the expected range follows its length: a Long level has a base
    // of 12 and may have 11 to 13 waves.
    int base = offered->Length == L::Short ? 2 : offered->Length == L::Medium ? 6 : 12;
    EXPECT_GE(runner->NumWaves(), base - 1);
    EXPECT_LE(runner->NumWaves(), base + 1);
    EXPECT_EQ(runner->AvailableEnemyWaves().size(), 11u);  // the regular templates
    EXPECT_EQ(LevelManager::Instance()->Reports().back().Name, "LevelStarted");
}

}  // namespace
}  // namespace deckstar::test
