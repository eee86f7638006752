/*
 * Forwards scene calls to the scene runtime of the current engine, which is looked up anew on each
 * call; without an engine, queries return empty or false.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"

namespace deckstar {

void SceneManager::LoadScene(std::string name) {
    if (Engine* e = Engine::Current()) e->Scenes().RequestSwitch(std::move(name));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string name) {
    Engine* e = Engine::Current();
    if (e) return e->Scenes().RequestAsync(std::move(name));
    // The caller gets a real operation even without an engine, already finished with an error, so
    // it need not handle a null pointer.
    auto failed = std::make_shared<AsyncOperation>();
    failed->Finish("no engine");
    return failed;
}

std::string SceneManager::ActiveSceneName() {
    Engine* e = Engine::Current();
    return e ? e->Scenes().ActiveName() : std::string{};
}

bool SceneManager::Exists(const std::string& name) {
    Engine* e = Engine::Current();
    return e && e->Scenes().Exists(name);
}

std::vector<GameObject*> SceneManager::RootObjects() {
    Engine* e = Engine::Current();
    return e ? e->Scenes().Active().RootObjects() : std::vector<GameObject*>{};
}

}  // namespace deckstar
