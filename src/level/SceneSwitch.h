#pragma once

#include <string>

namespace deckstar {

// How the level leaves for another scene. The switch is direct (at the end of the frame)
// until the loading screen exists; every level exit goes through this one call.
class SceneSwitch {
public:
    static void LoadSceneWithLoadingScreen(const std::string& sceneName);
};

}  // namespace deckstar
