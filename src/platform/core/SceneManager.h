#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/util/Event.h"

namespace deckstar {

class GameObject;

// Scene switching of the current engine (content/scenes/<name>.json). LoadScene switches at
// the end of the frame: the new scene is loaded and checked, then every object of the old
// scene is destroyed (OnDestroy) except those kept by DontDestroyOnLoad, then the new objects
// wake up and OnSceneLoaded is raised with the name. A scene with bad content is not entered:
// the error is logged and the current scene stays.
class SceneManager {
public:
    static void LoadScene(std::string name);
    // The file is read and parsed in the background; the switch follows at the end of a later
    // frame (with a fixed frame time: exactly the next one).
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string name);
    static std::string ActiveSceneName();
    static bool Exists(const std::string& name);
    // The root objects of the active scene in order (a copy: it may change while you walk it).
    static std::vector<GameObject*> RootObjects();

    // Cleared whenever an engine starts or ends, so listeners never outlive their engine.
    static inline Event<const std::string&> OnSceneLoaded;
};

}  // namespace deckstar
