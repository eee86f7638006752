#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"

namespace deckstar {

void SceneManager::LoadScene(std::string name) {
    if (Engine* e = Engine::Current()) e->Scenes().RequestSwitch(std::move(name));
}

std::string SceneManager::ActiveSceneName() {
    Engine* e = Engine::Current();
    return e ? e->Scenes().ActiveName() : std::string{};
}

}  // namespace deckstar
