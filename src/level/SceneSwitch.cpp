/*
 * Passes the scene name straight to SceneManager, with no step between.
 */
#include "level/SceneSwitch.h"

#include "platform/core/SceneManager.h"

namespace deckstar {

void SceneSwitch::LoadSceneWithLoadingScreen(const std::string& sceneName) { SceneManager::LoadScene(sceneName); }

}  // namespace deckstar
