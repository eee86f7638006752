/*
 * Sets the level interface's starting visibility and switches between play and pause. Pausing
 * comes from the button or from the application going to the background; resuming comes from
 * GameMenu, which calls ResumeGame.
 */
#include "level/HUD.h"

#include "level/GameMenu.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Button.h"

namespace deckstar {

DECKSTAR_REGISTER(HUD, DECKSTAR_FIELD(EndScreen), DECKSTAR_FIELD(PauseButton), DECKSTAR_FIELD(Menu),
                  DECKSTAR_FIELD(WaveScreen), DECKSTAR_FIELD(Blocker))

namespace {
// Lets callers pass unset references, which are ignored.
void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void HUD::Start() {
    Show(EndScreen.Get(), false);
    GameMenu* menu = Menu.Get();
    if (menu) {
        Show(menu->GetGameObject(), false);
        // Hidden separately because GameMenu shows this panel while its own object is inactive.
        Show(menu->SettingsPanel.Get(), false);
    }
    Show(WaveScreen.Get(), false);
    if (Button* pause = PauseButton.Get()) pauseConnection_ = pause->OnClick.AddScoped([this] { PauseGame(); });
}

void HUD::OnApplicationPause(bool paused) {
    if (paused) PauseGame();
}

// Repeating it is harmless: a pause on top of a pause sets the same scale and the same visibility.
void HUD::PauseGame() {
    Time::SetTimeScale(0);
    Show(Blocker.Get(), true);
    if (GameMenu* menu = Menu.Get()) Show(menu->GetGameObject(), true);
}

void HUD::ResumeGame() {
    Show(Blocker.Get(), false);
    Time::SetTimeScale(1);
    if (GameMenu* menu = Menu.Get()) Show(menu->GetGameObject(), false);
}

}  // namespace deckstar
