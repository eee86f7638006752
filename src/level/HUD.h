#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/util/ScopedConnection.h"

namespace deckstar {

class Button;
class GameMenu;

// The level interface root: the pause button and menu, the wave notice, the blocker behind
// the menu and the end screen that the end-of-level step shows.
class HUD : public Component {
    DECKSTAR_COMPONENT(HUD, Component)

    Ref<GameObject> EndScreen;
    Ref<Button> PauseButton;
    Ref<GameMenu> Menu;
    Ref<GameObject> WaveScreen;
    Ref<GameObject> Blocker;

    void Start() override;
    // Going to the background pauses; coming back leaves the game paused.
    void OnApplicationPause(bool paused) override;

    void PauseGame();
    void ResumeGame();

private:
    ScopedConnection pauseConnection_;
};

}  // namespace deckstar
