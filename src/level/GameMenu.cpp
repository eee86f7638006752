/*
 * Routes four button clicks to the pause menu's actions. Resuming is left to the HUD, which owns
 * the time scale and the blocker, while the settings panel and the menu's own object are swapped
 * here so that one replaces the other.
 */
#include "level/GameMenu.h"

#include "level/HUD.h"
#include "level/SceneSwitch.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Button.h"

namespace deckstar {

DECKSTAR_REGISTER(GameMenu, DECKSTAR_FIELD(ResumeButton), DECKSTAR_FIELD(SettingsButton),
                  DECKSTAR_FIELD(MainMenuButton), DECKSTAR_FIELD(SettingsBackButton), DECKSTAR_FIELD(SettingsPanel))

void GameMenu::Start() {
    // A button that is not set is skipped. The connection is stored in the menu because the
    // callback captures this.
    auto bind = [this](const Ref<Button>& button, void (GameMenu::*handler)(), ScopedConnection& slot) {
        if (Button* b = button.Get()) slot = b->OnClick.AddScoped([this, handler] { (this->*handler)(); });
    };
    bind(ResumeButton, &GameMenu::Resume, connections_[0]);
    bind(SettingsButton, &GameMenu::ShowSettings, connections_[1]);
    bind(MainMenuButton, &GameMenu::GoToMainMenu, connections_[2]);
    bind(SettingsBackButton, &GameMenu::ReturnFromSettings, connections_[3]);
}

void GameMenu::Resume() {
    if (HUD* hud = FindObjectOfType<HUD>()) hud->ResumeGame();
}

void GameMenu::ShowSettings() {
    GetGameObject()->SetActive(false);
    if (GameObject* panel = SettingsPanel.Get()) panel->SetActive(true);
}

void GameMenu::ReturnFromSettings() {
    GetGameObject()->SetActive(true);
    if (GameObject* panel = SettingsPanel.Get()) panel->SetActive(false);
}

void GameMenu::GoToMainMenu() {
    // The HUD's pause set the scale to 0; without this the next scene would start with time
    // stopped.
    Time::SetTimeScale(1);
    SceneSwitch::LoadSceneWithLoadingScreen("MissionScreen");
}

}  // namespace deckstar
