#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/ComponentLifecycle.h"
#include "platform/core/DestroyQueue.h"
#include "platform/core/EngineOptions.h"
#include "platform/core/FramePhase.h"
#include "platform/core/HandleTable.h"
#include "platform/core/InvokeScheduler.h"
#include "platform/core/Layers.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneRuntime.h"
#include "platform/core/TemplateStore.h"
#include "platform/physics/PhysicsWorld.h"

namespace deckstar {

// One running game: objects, scenes, clocks and the frame loop. All engine state lives here,
// so a test can make a fresh Engine; the static accessors elsewhere use Engine::Current().
//
// Frame order of Step(): input hooks, Start of new components, Update, LateUpdate, main-thread
// queue, contacts (PhysicsWorld::DetectContacts), routines and scheduled calls, deferred destruction, pending scene switch,
// render hooks.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    void Step();
    void Run(std::function<bool()> keepGoing);
    // Application quit: OnApplicationQuit everywhere, then every object is destroyed (OnDestroy).
    // Inside a frame it takes effect at the end of that frame.
    void Quit();
    bool HasQuit() const { return quit_; }
    // Forwards OnApplicationPause to every awoken component of the live scenes.
    void SetApplicationPaused(bool paused);

    MainThreadQueue& MainThread() { return mainThread_; }
    int AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(int id);
    // The one render hook (replaces the previous one set this way).
    void SetRenderHook(std::function<void()> hook);

    const EngineOptions& Options() const { return options_; }
    HandleTable& Handles() { return handles_; }
    Clock& GetClock() { return clock_; }
    ComponentLifecycle& Lifecycle() { return lifecycle_; }
    InvokeScheduler& Invokes() { return invokes_; }
    RoutineScheduler& Routines() { return routines_; }
    DestroyQueue& Destroys() { return destroys_; }
    Layers::Table& LayerTable() { return layers_; }
    SceneRuntime& Scenes() { return *scenes_; }
    TemplateStore& Templates() { return *templates_; }
    PhysicsWorld& Physics() { return physics_; }
    bool InFrame() const { return inFrame_; }

private:
    struct FrameHook {
        int Id;
        FramePhase Phase;
        std::shared_ptr<std::function<void()>> Call;
    };
    void RunHooks(FramePhase phase);
    void LoadLayers();
    void Shutdown();

    EngineOptions options_;
    HandleTable handles_;
    Clock clock_;
    Layers::Table layers_;
    ComponentLifecycle lifecycle_;
    InvokeScheduler invokes_;
    RoutineScheduler routines_{clock_};
    DestroyQueue destroys_;
    MainThreadQueue mainThread_;
    PhysicsWorld physics_;  // outlives the scenes: colliders leave it when destroyed
    std::unique_ptr<SceneRuntime> scenes_;
    std::unique_ptr<TemplateStore> templates_;
    std::vector<FrameHook> hooks_;
    int nextHookId_ = 1;
    int renderHookId_ = 0;
    std::chrono::steady_clock::time_point lastFrame_;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool quit_ = false;
};

}  // namespace deckstar
