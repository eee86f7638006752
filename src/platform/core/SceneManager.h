#pragma once

#include <string>

namespace deckstar {

// Scene switching of the current engine. LoadScene switches at the end of the frame: every
// object of the old scene is destroyed (OnDestroy) except those kept by DontDestroyOnLoad.
class SceneManager {
public:
    static void LoadScene(std::string name);
    static std::string ActiveSceneName();
};

}  // namespace deckstar
