/*
 * Checks that a key bound to a button acts like a click on it, first on a lone button and then in
 * the game's own level scene. The fixture part builds a button with a shortcut and counts its
 * clicks while injected key events are fed to the engine frame by frame. The level part runs
 * without the fixture: it loads the scene itself and reads the effect of the keys from the time
 * scale and the active scene name. Injected input takes effect at the next engine step, so each
 * check follows at least one step.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "level/LevelManager.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyShortcut.h"

namespace deckstar::test {
namespace {

class KeyShortcutTest : public UiTest {
protected:
    // The click handler keeps a reference to the caller's counter, so that variable must live as
    // long as the button can still be clicked.
    Button* MakeButton(Key key, int& clicks) {
        auto* button = Widget<Button>("Button", {10, 10, 100, 40});
        button->GetGameObject()->AddComponent<KeyShortcut>()->Key = key;
        button->OnClick.Add([&clicks] { ++clicks; });
        return button;
    }
    // Down and up go into separate frames, so the key is seen held for one whole step before it is
    // released.
    void Tap(Key key) {
        Input::InjectKey(key, true);
        engine->Step();
        Input::InjectKey(key, false);
        engine->Step();
    }
};

TEST_F(KeyShortcutTest, TheKeyPressesTheButtonOncePerPress) {
    int clicks = 0;
    MakeButton(Key::Escape, clicks);
    engine->Step();
    Input::InjectKey(Key::Escape, true);
    engine->Step();
    Input::InjectKey(Key::Escape, true, true);  // auto-repeat while held
    engine->Step();
    EXPECT_EQ(clicks, 1);
    Input::InjectKey(Key::Escape, false);
    engine->Step();
    Tap(Key::Return);  // another key
    EXPECT_EQ(clicks, 1);
    Tap(Key::Escape);
    EXPECT_EQ(clicks, 2);
}

TEST_F(KeyShortcutTest, NothingWhileHiddenOrNotInteractable) {
    int clicks = 0;
    Button* button = MakeButton(Key::Return, clicks);
    engine->Step();
    // Each of the two blocks is tried alone: interaction is restored before the object is hidden,
    // so the second tap tests hiding only.
    button->SetInteractable(false);
    Tap(Key::Return);
    button->SetInteractable(true);
    button->GetGameObject()->SetActive(false);
    Tap(Key::Return);
    EXPECT_EQ(clicks, 0);
    button->GetGameObject()->SetActive(true);
    Tap(Key::KeypadEnter);  // Return's twin on the keypad
    EXPECT_EQ(clicks, 1);
}

// The keys the level's interface answers to, as its content sets them up: Escape pauses
// (the pause button), Enter resumes from the pause menu.
TEST(LevelKeys, EscapePausesAndEnterResumes) {
    // Without the fixture this test has to set up and clear the shared input state itself.
    Log::SetEcho(false);
    Input::Reset();
    EngineOptions options;
    options.FixedDeltaTime = 1.0 / 60.0;
    auto engine = std::make_unique<Engine>(options);
    SceneManager::LoadScene("GameScene");
    for (int i = 0; i < 3; ++i) engine->Step();
    ASSERT_EQ(SceneManager::ActiveSceneName(), "GameScene");
    ASSERT_GT(Time::TimeScale(), 0.0f);
    auto tap = [&](Key key) {
        Input::InjectKey(key, true);
        engine->Step();
        Input::InjectKey(key, false);
        engine->Step();
    };
    tap(Key::Escape);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    tap(Key::Return);
    EXPECT_GT(Time::TimeScale(), 0.0f);
    // Enter also acknowledges the end screen, which leads back to the mission choice.
    LevelManager::Instance()->FailLevel();
    for (int i = 0; i < 3; ++i) engine->Step();
    tap(Key::Return);
    // The end screen may take a while to leave, so the loop waits for the scene change but gives
    // up after 600 frames, ten seconds at 1/60 s each.
    for (int i = 0; i < 600 && SceneManager::ActiveSceneName() == "GameScene"; ++i) engine->Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MissionScreen");
    engine.reset();
    Input::Reset();
    // The time scale is static and outlives the engine; a test that stopped while paused would
    // otherwise leave 0 to the next one.
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace deckstar::test
