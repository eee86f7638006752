#pragma once

#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/AsyncOperation.h"
#include "platform/core/ContentLoader.h"
#include "platform/core/Scene.h"

namespace deckstar {

class Engine;
class GameObject;

// The scenes of one engine: the active scene, the scene of objects that survive scene
// changes, and the switches carried out at the end of a frame. A switch loads and checks the
// new scene first; if its content is bad the error is logged and the current scene stays.
class SceneRuntime {
public:
    explicit SceneRuntime(Engine& engine);
    ~SceneRuntime();

    Scene& Active() { return *active_; }
    Scene& Persistent() { return *persistent_; }
    const std::string& ActiveName() const { return active_->Name(); }
    bool Exists(const std::string& name) const;

    void RequestSwitch(std::string name);
    // Reads and parses the file on a worker thread; the switch happens in the first
    // pending-switch phase after parsing finished, never in the frame of the request. With a
    // fixed frame time that phase waits for the worker, so the switch comes at the end of the
    // next frame and headless runs stay repeatable.
    std::shared_ptr<AsyncOperation> RequestAsync(std::string name);
    // The pending-switch phase of the frame: at most one switch per frame.
    void ApplyPendingSwitch();
    // Loads and activates a scene at once; false (error logged and returned) when it cannot.
    bool SwitchNow(const std::string& name, std::string* error = nullptr);
    void KeepAcrossScenes(GameObject* object);
    // Destroys every object of both scenes (quit).
    void DestroyAll();

private:
    struct AsyncLoad {
        std::string Name;
        std::shared_ptr<AsyncOperation> Operation;
        std::future<ContentLoader::Parsed> Parsing;
        uint64_t RequestFrame = 0;
    };
    bool Activate(const std::string& name, const nlohmann::json& document, std::string& error);
    void DestroySceneObjects(Scene& scene);
    std::string FilePath(const std::string& name) const;

    Engine& engine_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::optional<std::string> pending_;
    std::deque<AsyncLoad> async_;
};

}  // namespace deckstar
