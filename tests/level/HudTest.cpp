// The level interface on the real level scene: pause menu and game clock, settings, the wave
// notice under pause, and the player's bars.
#include "LevelFixture.h"
#include "combat/Hull.h"
#include "combat/PlayerShip.h"
#include "combat/Shield.h"
#include "combat/SimpleHull.h"
#include "level/EnemyManager.h"
#include "level/HUD.h"
#include "level/ImageHealthBar.h"
#include "level/RegularMode.h"
#include "level/WaveScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace deckstar::test {
namespace {

using D = LevelManager::LevelDifficulty;
using L = LevelManager::LevelLength;

// Each test starts in a running medium level, two frames after its load was requested, and works
// through scene paths such as "HUD/Menu".
class HudTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // Set before the level loads, so that the level is built from the regular templates rather
        // than the development ones.
        RegularMode::Instance()->On = true;
        LevelManager::Instance()->LoadGameLevel(MakeMission(D::Regular, L::Medium, 250));
        Step(2);
        // A fatal failure here keeps the test body from running against the wrong scene.
        ASSERT_EQ(SceneManager::ActiveSceneName(), "GameScene") << LastError();
    }
    // Runs one frame after the press so the interface can react. The assertion leaves only this
    // helper, so a missing button is reported but the calling test carries on.
    void Press(const std::string& path) {
        Button* button = FindComponent<Button>(path);
        ASSERT_NE(button, nullptr) << path;
        button->Press();
        Step();
    }
    // The path must exist, since Find returns null for an unknown one and the result is used
    // unchecked.
    bool Shown(const std::string& path) { return Find(path)->ActiveSelf(); }
};

TEST_F(HudTest, StartsWithOnlyThePlayingInterface) {
    for (const char* hidden : {"HUD/EndScreen", "HUD/Menu", "HUD/WaveScreen", "HUD/SettingsPanel", "HUD/Blocker"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_TRUE(Shown("HUD/TopBar/PauseButton"));
    // The total is read from the manager because the number of waves in a medium level varies
    // around six.
    EXPECT_EQ(FindComponent<Text>("HUD/TopBar/WavesLabel")->GetText(),
              "Waves: 0/" + std::to_string(EnemyManager::Instance()->NumWaves()));
}

TEST_F(HudTest, PauseMenuStopsTheGameClockUntilResumed) {
    StepSeconds(2);
    Press("HUD/TopBar/PauseButton");
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Shown("HUD/Blocker"));
    EXPECT_TRUE(Shown("HUD/Menu"));
    // Clock and spawn count are taken after the pause, so the frames that led up to it don't
    // matter.
    float now = Time::Now();
    int spawned = EnemyManager::Instance()->EnemiesSpawned();
    // StepSeconds counts frames, 180 here, and does not wait for the clock, so it returns even
    // with a time scale of 0.
    StepSeconds(3);
    EXPECT_FLOAT_EQ(Time::Now(), now);
    EXPECT_EQ(EnemyManager::Instance()->EnemiesSpawned(), spawned);

    // Settings replace the menu and come back to it, still paused.
    Press("HUD/Menu/SettingsButton");
    EXPECT_FALSE(Shown("HUD/Menu"));
    EXPECT_TRUE(Shown("HUD/SettingsPanel"));
    Press("HUD/SettingsPanel/BackButton");
    EXPECT_TRUE(Shown("HUD/Menu"));
    EXPECT_FALSE(Shown("HUD/SettingsPanel"));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);

    Press("HUD/Menu/ResumeButton");
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Shown("HUD/Menu"));
    EXPECT_FALSE(Shown("HUD/Blocker"));
    StepSeconds(1.5);
    // Ninety frames of running clock are enough for at least one more enemy, which shows that
    // spawning picks up again.
    EXPECT_GT(EnemyManager::Instance()->EnemiesSpawned(), spawned);
}

TEST_F(HudTest, GoingToTheBackgroundPausesAndComingBackStaysPaused) {
    // No frame is stepped before the checks: the pause must take hold within the call itself, as
    // an application in the background may get no further frames.
    engine->SetApplicationPaused(true);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Shown("HUD/Menu"));
    engine->SetApplicationPaused(false);
    Step();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Shown("HUD/Menu"));
}

TEST_F(HudTest, LeavingFromThePauseMenuRestoresTheClockWithoutReports) {
    Press("HUD/TopBar/PauseButton");
    Press("HUD/Menu/MainMenuButton");
    // The time scale is not tied to a scene, so a 0 left behind would freeze the mission screen as
    // well.
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MissionScreen");
    const auto& reports = LevelManager::Instance()->Reports();
    // The one report dates from the load in SetUp; leaving early adds none for the level's end.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Name, "LevelStarted");
}

TEST_F(HudTest, PausingDuringTheWaveNoticeDelaysItsEnd) {
    auto* notice = FindComponent<WaveScreen>("HUD/WaveScreen");
    int finished = 0;
    notice->OnFinished.Add([&] { ++finished; });
    notice->Show(1);
    Step();
    EXPECT_TRUE(Shown("HUD/WaveScreen"));
    EXPECT_TRUE(Shown("HUD/WaveScreen/IncomingNotice"));
    StepSeconds(1);
    FindObjectOfType<HUD>()->PauseGame();
    StepSeconds(5);
    EXPECT_TRUE(Shown("HUD/WaveScreen"));
    FindObjectOfType<HUD>()->ResumeGame();
    StepSeconds(0.9);
    EXPECT_EQ(finished, 0);
    StepSeconds(0.2);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(Shown("HUD/WaveScreen"));
}

TEST_F(HudTest, BarsShowHullAndShieldAndEmptyWithoutAShip) {
    auto* ship = FindObjectOfType<PlayerShip>();
    ASSERT_NE(ship, nullptr);
    Image* hullFill = FindComponent<Image>("HUD/HealthBar/Hull/Fill");
    Image* shieldFill = FindComponent<Image>("HUD/HealthBar/Shield/Fill");
    Step();
    EXPECT_FLOAT_EQ(hullFill->FillAmount, 1.0f);
    EXPECT_FLOAT_EQ(shieldFill->FillAmount, 1.0f);
    // Fractions of the ship's own numbers, so the test holds whatever hull and shield the ship is given.
    const int32_t quarter = ship->Hull()->Durability / 4;
    const int32_t half = ship->Shield()->MaxPower / 2;
    // Hits the hull directly, so the shield's bar is left to the SetPower call alone.
    ship->Hull()->TakeImpact(DamageImpact{quarter});
    ship->Shield()->SetPower(half);
    Step();
    EXPECT_FLOAT_EQ(hullFill->FillAmount, 1.0f - static_cast<float>(quarter) / static_cast<float>(ship->Hull()->Durability));
    EXPECT_FLOAT_EQ(shieldFill->FillAmount, static_cast<float>(half) / static_cast<float>(ship->Shield()->MaxPower));
    ship->Shield()->SetPower(0);  // a shield that is down shows empty
    Step();
    EXPECT_FLOAT_EQ(shieldFill->FillAmount, 0.0f);
    Destroy(ship->GetGameObject());
    // Gives the destruction and the bars' next update time to happen. The ship pointer must not be
    // used from here on.
    Step(2);
    EXPECT_FLOAT_EQ(hullFill->FillAmount, 0.0f);
    EXPECT_FLOAT_EQ(shieldFill->FillAmount, 0.0f);
}

// Unlike the test above, this one checks the fill straight after each hit without stepping a
// frame, so the bar must react to the hull's impact itself. The references are set before the
// first frame, when the bar starts.
TEST_F(HudTest, HullBarFollowsItsHull) {
    auto* hull = GameObject::Create("Unit")->AddComponent<SimpleHull>();
    hull->Durability = 8;
    GameObject* bar = GameObject::Create("Bar");
    Image* fill = bar->AddComponent<Image>();
    auto* healthBar = bar->AddComponent<ImageHealthBar>();
    healthBar->HealthFill = Ref<Image>(fill);
    healthBar->Hull = Ref<Hull>(hull);
    Step();
    hull->TakeImpact(DamageImpact{2});
    // Two of 8 points are lost, leaving 6 / 8.
    EXPECT_FLOAT_EQ(fill->FillAmount, 0.75f);
    hull->TakeImpact(DamageImpact{20});  // a lethal hit reports a negative fraction: empty
    // 6 - 20 leaves -14, a fraction of -1.75, which the bar holds at 0.
    EXPECT_FLOAT_EQ(fill->FillAmount, 0.0f);
}

}  // namespace
}  // namespace deckstar::test
