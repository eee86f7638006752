#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/util/ScopedConnection.h"

namespace deckstar {

class Button;

// The pause menu: resume, settings, back to the missions.
class GameMenu : public Component {
    DECKSTAR_COMPONENT(GameMenu, Component)

    Ref<Button> ResumeButton;
    Ref<Button> SettingsButton;
    Ref<Button> MainMenuButton;
    Ref<Button> SettingsBackButton;
    // The volume settings panel, shown without the account element. Held as its object until
    // the settings controller exists.
    Ref<GameObject> SettingsPanel;

    void Start() override;

    void Resume();
    void ShowSettings();
    void ReturnFromSettings();
    // Leaves the level without any level report.
    void GoToMainMenu();

private:
    ScopedConnection connections_[4];
};

}  // namespace deckstar
