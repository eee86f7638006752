#include "platform/core/SceneRuntime.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace deckstar {

SceneRuntime::SceneRuntime(Engine& engine)
    : engine_(engine),
      active_(std::make_unique<Scene>("", true, engine.Handles())),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", true, engine.Handles())) {}

SceneRuntime::~SceneRuntime() = default;

void SceneRuntime::RequestSwitch(std::string name) { pending_ = std::move(name); }

void SceneRuntime::ApplyPendingSwitch() {
    if (!pending_) return;
    std::string name = std::move(*pending_);
    pending_.reset();
    SwitchNow(name);
}

void SceneRuntime::DestroySceneObjects(Scene& scene) {
    double now = engine_.GetClock().Now();
    // Copy: destruction edits the root list.
    std::vector<GameObject*> roots = scene.RootObjects();
    for (GameObject* root : roots) {
        root->destroyRequested_ = false;  // a pending request must not shield it
        engine_.Destroys().Request(root, 0.0, now);
    }
    engine_.Destroys().Flush(engine_, now);
}

void SceneRuntime::SwitchNow(const std::string& name) {
    DestroySceneObjects(*active_);
    active_ = std::make_unique<Scene>(name, true, engine_.Handles());
}

void SceneRuntime::KeepAcrossScenes(GameObject* object) {
    if (!object) return;
    // The whole hierarchy goes: a child cannot outlive the parent that owns it.
    Transform* top = &object->GetTransform();
    while (top->Parent()) top = top->Parent();
    GameObject* root = top->GetGameObject();
    Scene* from = root->scene_;
    if (!from || from == persistent_.get() || !from->IsLive()) return;
    from->TransferRoot(root, *persistent_);
}

void SceneRuntime::DestroyAll() {
    DestroySceneObjects(*active_);
    DestroySceneObjects(*persistent_);
}

}  // namespace deckstar
