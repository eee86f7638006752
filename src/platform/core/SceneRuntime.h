#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Scene.h"

namespace deckstar {

class Engine;
class GameObject;

// The scenes of one engine: the active scene, the scene of objects that survive scene
// changes, and the pending switch carried out at the end of the frame.
class SceneRuntime {
public:
    explicit SceneRuntime(Engine& engine);
    ~SceneRuntime();

    Scene& Active() { return *active_; }
    Scene& Persistent() { return *persistent_; }
    const std::string& ActiveName() const { return active_->Name(); }

    void RequestSwitch(std::string name);
    // The pending-switch phase of the frame.
    void ApplyPendingSwitch();
    // Replaces the active scene at once (its objects get OnDestroy); survivors stay.
    void SwitchNow(const std::string& name);
    void KeepAcrossScenes(GameObject* object);
    // Destroys every object of both scenes (quit).
    void DestroyAll();

private:
    void DestroySceneObjects(Scene& scene);

    Engine& engine_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::optional<std::string> pending_;
};

}  // namespace deckstar
