/*
 * Runs one game's frame loop and swaps the process-wide pointers that static accessors read. An
 * engine becomes current when constructed; Step and the destructor make it current again for their
 * own duration and then put back the one before. Hooks, updates, timers, destruction and scene
 * switches share the single clock that Step advances once per frame. Quit inside a frame leaves
 * just a flag, which Step acts on after the render hooks; otherwise it shuts down at once.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/util/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/util/Random.h"

namespace deckstar {

namespace {
Engine* current = nullptr;

// Handles resolve against the current engine's table without asking for the engine.
void MakeCurrent(Engine* engine) {
    // The engine pointer, handle table and clock move together; otherwise a handle or Time could
    // answer for a different engine than Engine::Current().
    current = engine;
    HandleTable::SetCurrent(engine ? &engine->Handles() : nullptr);
    Time::SetCurrentClock(engine ? &engine->GetClock() : nullptr);
}

// A stalled frame (debugger, window drag) must not turn into one huge step.
constexpr double MaxRealDelta = 0.25;

// Collects the scene's components first and calls f afterwards, so f may add or move objects
// without upsetting the walk. The collected pointers are raw: nothing may free a component until
// the calls are over.
template <class F>
void ForEachAwokenComponent(Scene& scene, F&& f) {
    std::vector<Component*> all;
    // Roots and children are pushed last to first because the stack pops from its end. Roots A
    // (children B, C) and D come out as A, B, C, D.
    std::vector<GameObject*> stack(scene.RootObjects().rbegin(), scene.RootObjects().rend());
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        for (const auto& c : go->Components()) all.push_back(c.get());
        Transform& t = go->GetTransform();
        for (int i = t.ChildCount() - 1; i >= 0; --i) stack.push_back(t.GetChild(i)->GetGameObject());
    }
    // Tested right before the call, so a component that an earlier f woke up is included if it was
    // collected.
    for (Component* c : all)
        if (c->IsAwoken()) f(*c);
}
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    if (current) Log::Warning("A second Engine replaces the current one");
    MakeCurrent(this);
    // Listeners of an earlier engine's scene loads are gone with its objects.
    SceneManager::OnSceneLoaded.Clear();
    if (options_.Seed) Random::Seed(*options_.Seed);
    scenes_ = std::make_unique<SceneRuntime>(*this);
    templates_ = std::make_unique<TemplateStore>(*this);
    LoadLayers();
    // Taken last, so time spent loading is not counted in the first frame's delta.
    lastFrame_ = std::chrono::steady_clock::now();
}

// Scenes are freed while this engine is current and its handle table and physics world still
// exist, since dying objects and colliders use them. If this engine was the current one, none is
// afterwards.
Engine::~Engine() {
    Engine* previous = current;
    MakeCurrent(this);
    Shutdown();
    scenes_.reset();
    templates_.reset();
    routines_.Clear();
    SceneManager::OnSceneLoaded.Clear();
    MakeCurrent(previous == this ? nullptr : previous);
}

Engine* Engine::Current() { return current; }

void Engine::LoadLayers() {
    // {"Layers": {"Name": number, ...}, "IgnoreContacts": [["A", "B"], ...]}. Checked whole
    // before anything is applied, so a bad file leaves the built-in table and every pair on.
    const std::string file = "content/layers.json";
    std::ifstream in(options_.ContentDir + "/layers.json");
    if (!in) return;
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // reports.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    // Returns void, so "return fail(...)" logs and leaves before layers_ or physics_ has been
    // touched.
    auto fail = [&](const std::string& path, const std::string& what) { Log::Error(file + ": " + path + ": " + what); };
    if (j.is_discarded() || !j.is_object()) return fail("/", "expected an object with \"Layers\" and \"IgnoreContacts\"");
    Layers::Table table = layers_;
    std::vector<std::pair<int, int>> ignored;
    for (auto& [key, value] : j.items()) {
        if (key == "Layers") {
            if (!value.is_object()) return fail("/Layers", "expected an object of layer names to numbers");
            for (auto& [name, number] : value.items())
                if (!number.is_number_integer() || !table.Define(number.get<int>(), name))
                    return fail("/Layers/" + name, "expected a free layer number 0..31");
        } else if (key == "IgnoreContacts") {
            if (!value.is_array()) return fail("/IgnoreContacts", "expected an array of layer name pairs");
            for (size_t i = 0; i < value.size(); ++i) {
                const std::string path = "/IgnoreContacts/" + std::to_string(i);
                const nlohmann::json& pair = value[i];
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                    return fail(path, "expected a pair of layer names");
                int a = table.NameToLayer(pair[0].get<std::string>());
                int b = table.NameToLayer(pair[1].get<std::string>());
                // Names the first unknown one of the pair: if just the second is missing, pair[1]
                // is shown.
                if (a < 0 || b < 0) return fail(path, "unknown layer " + pair[a < 0 ? 0 : 1].dump());
                ignored.emplace_back(a, b);
            }
        } else {
            return fail("/" + key, "unknown key");
        }
    }
    layers_ = table;
    for (auto [a, b] : ignored) physics_.SetLayerCollision(a, b, false);
}

void Engine::Step() {
    if (quit_) return;
    Engine* previous = current;
    MakeCurrent(this);
    auto now = std::chrono::steady_clock::now();
    double real = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    // A fixed delta replaces measured time entirely. Without one, a two second stall advances the
    // clock by 0.25.
    clock_.Advance(options_.FixedDeltaTime ? *options_.FixedDeltaTime : std::min(real, MaxRealDelta));

    inFrame_ = true;
    RunHooks(FramePhase::Input);
    lifecycle_.RunStarts();
    lifecycle_.RunUpdates();
    lifecycle_.RunLateUpdates();
    mainThread_.Drain();
    physics_.DetectContacts();
    routines_.Run();
    invokes_.Run(clock_.Now());
    // Comes after updates, routines and scheduled calls, so what they destroyed is gone before the
    // scene switch and the render hooks.
    destroys_.Flush(*this, clock_.Now());
    scenes_->ApplyPendingSwitch();
    RunHooks(FramePhase::Render);
    inFrame_ = false;

    if (quitRequested_) Shutdown();
    // There may be no previous engine: if A and then B are built and B is destroyed, current is
    // null, and the next A.Step() leaves A current.
    MakeCurrent(previous ? previous : this);
}

// An empty keepGoing means run until quit; otherwise it is asked before each frame.
void Engine::Run(std::function<bool()> keepGoing) {
    while (!quit_ && (!keepGoing || keepGoing())) Step();
}

void Engine::Quit() {
    if (inFrame_) quitRequested_ = true;
    else Shutdown();
}

void Engine::Shutdown() {
    if (quit_) return;
    // Set before the hooks run, so a Quit() called from OnApplicationQuit returns early instead of
    // starting a second shutdown.
    quit_ = true;
    ForEachAwokenComponent(scenes_->Active(), [](Component& c) { c.OnApplicationQuit(); });
    ForEachAwokenComponent(scenes_->Persistent(), [](Component& c) { c.OnApplicationQuit(); });
    scenes_->DestroyAll();
    // Cleared after DestroyAll, so calls and delayed destructions that were scheduled during it
    // are dropped too.
    invokes_.Clear();
    destroys_.ClearDelayed();
}

void Engine::SetApplicationPaused(bool paused) {
    ForEachAwokenComponent(scenes_->Active(), [paused](Component& c) { c.OnApplicationPause(paused); });
    ForEachAwokenComponent(scenes_->Persistent(), [paused](Component& c) { c.OnApplicationPause(paused); });
}

int Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    // Ids start at 1, which leaves 0 free to mean "no render hook" in renderHookId_.
    int id = nextHookId_++;
    hooks_.push_back({id, phase, std::make_shared<std::function<void()>>(std::move(hook))});
    return id;
}

void Engine::RemoveFrameHook(int id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const FrameHook& h) { return h.Id == id; }),
                 hooks_.end());
}

void Engine::SetRenderHook(std::function<void()> hook) {
    // The old hook goes first and the new one is appended, so it runs after render hooks already
    // added. An empty function just removes the old one.
    if (renderHookId_) RemoveFrameHook(renderHookId_);
    renderHookId_ = hook ? AddFrameHook(FramePhase::Render, std::move(hook)) : 0;
}

void Engine::RunHooks(FramePhase phase) {
    // Index loop over the count at the start: hooks may add or remove hooks.
    const size_t n = hooks_.size();
    // The second test covers removals: if n is 3 and the first hook removes two, the size is 1 and
    // the loop stops at i = 1 instead of reading past the end.
    for (size_t i = 0; i < n && i < hooks_.size(); ++i)
        if (hooks_[i].Phase == phase) {
            // Hold the hook: it may remove itself while it runs.
            std::shared_ptr<std::function<void()>> call = hooks_[i].Call;
            (*call)();
        }
}

}  // namespace deckstar
