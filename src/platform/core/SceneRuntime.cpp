/*
 * Switches the active scene and owns the persistent one that outlives switches. Requests are only
 * stored; ApplyPendingSwitch later carries out at most one per call, a direct request before an
 * asynchronous one. Both ways end in Activate, which builds the new scene in a staging holder,
 * destroys the old one and then wakes the new objects. A failure before that destruction leaves
 * the current scene untouched.
 */
#include "platform/core/SceneRuntime.h"

#include <filesystem>

#include "platform/core/ContentPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/util/Log.h"

namespace deckstar {

SceneRuntime::SceneRuntime(Engine& engine)
    : engine_(engine),
      active_(std::make_unique<Scene>("", true, engine.Handles())),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", true, engine.Handles())) {}

SceneRuntime::~SceneRuntime() {
    // Let workers finish before the engine they report to goes away.
    for (auto& load : async_)
        if (load.Parsing.valid()) load.Parsing.wait();
}

std::string SceneRuntime::FilePath(const std::string& name) const {
    return ContentPaths::File(engine_.Options().ContentDir, "scenes", name);
}

bool SceneRuntime::Exists(const std::string& name) const {
    // The error_code overload reports a file system error as false instead of throwing.
    std::error_code ec;
    return ContentPaths::IsSafeName(name) && std::filesystem::is_regular_file(FilePath(name), ec);
}

// There is a single slot, so a second request before the switch replaces the first.
void SceneRuntime::RequestSwitch(std::string name) { pending_ = std::move(name); }

std::shared_ptr<AsyncOperation> SceneRuntime::RequestAsync(std::string name) {
    auto operation = std::make_shared<AsyncOperation>();
    // The frame number is kept so that the switch cannot happen in the frame of the request: one
    // made in frame 10 is considered from frame 11 on.
    AsyncLoad load{name, operation, {}, engine_.GetClock().FrameCount()};
    if (ContentPaths::IsSafeName(name)) {
        // The worker gets its own copies of the path and display name and shares only the
        // operation, so it never reads this object. For a rejected name Parsing stays invalid,
        // which ApplyPendingSwitch turns into an error.
        load.Parsing = std::async(std::launch::async, [path = FilePath(name), display = ContentPaths::Display("scenes", name),
                                                       operation] {
            ContentLoader::Parsed parsed = ContentLoader::ReadFile(path, display);
            operation->SetProgress(0.9f);
            return parsed;
        });
    }
    async_.push_back(std::move(load));
    return operation;
}

void SceneRuntime::ApplyPendingSwitch() {
    if (pending_) {
        // The slot is emptied before the switch because hooks of either scene may request another
        // one, which must survive until the next call.
        std::string name = std::move(*pending_);
        pending_.reset();
        SwitchNow(name);
        return;
    }
    if (async_.empty()) return;
    // Only the oldest load is looked at, so scenes switch in the order requested even when a later
    // file is parsed sooner.
    AsyncLoad& load = async_.front();
    if (engine_.GetClock().FrameCount() <= load.RequestFrame) return;
    if (load.Parsing.valid()) {
        // With a fixed frame time the result must not depend on how fast the worker is, so this
        // blocks; otherwise an unfinished parse is tried again on a later call.
        if (engine_.Options().FixedDeltaTime) load.Parsing.wait();
        else if (load.Parsing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    }
    // Taken out of the queue first, since hooks run by Activate may queue further loads.
    AsyncLoad done = std::move(load);
    async_.pop_front();
    std::string error;
    if (!done.Parsing.valid()) {
        error = "scene \"" + done.Name + "\" is not a valid content name";
    } else {
        ContentLoader::Parsed parsed = done.Parsing.get();
        if (!parsed.Ok()) error = parsed.Error;
        else Activate(done.Name, parsed.Document, error);
    }
    if (!error.empty()) Log::Error("LoadSceneAsync: " + error);
    done.Operation->Finish(error);
}

bool SceneRuntime::SwitchNow(const std::string& name, std::string* errorOut) {
    std::string error;
    if (!ContentPaths::IsSafeName(name)) {
        error = "scene \"" + name + "\" is not a valid content name";
    } else {
        ContentLoader::Parsed parsed = ContentLoader::ReadFile(FilePath(name), ContentPaths::Display("scenes", name));
        if (!parsed.Ok()) error = parsed.Error;
        else Activate(name, parsed.Document, error);
    }
    // Written on success too, where it clears any text the caller's string held.
    if (errorOut) *errorOut = error;
    if (error.empty()) return true;
    Log::Error("LoadScene: " + error);
    return false;
}

bool SceneRuntime::Activate(const std::string& name, const nlohmann::json& document, std::string& error) {
    // Staging is not live, so the objects stay dormant while they are built. If the build fails,
    // they are freed with staging on return and the old scene has not been touched.
    Scene staging("", false, engine_.Handles());
    std::vector<GameObject*> roots;
    ContentLoader loader(engine_);
    if (!loader.BuildScene(document, ContentPaths::Display("scenes", name), staging, roots, error)) return false;

    DestroySceneObjects(*active_);
    active_ = std::make_unique<Scene>(name, true, engine_.Handles());
    // Every object is in the scene before the first Awake, so Awake can find the others.
    for (GameObject* root : roots) staging.TransferRoot(root, *active_, false);
    for (GameObject* root : roots) root->RefreshActivation();
    SceneManager::OnSceneLoaded.Invoke(name);
    return true;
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

void SceneRuntime::KeepAcrossScenes(GameObject* object) {
    if (!object) return;
    // The whole hierarchy goes: a child cannot outlive the parent that owns it.
    Transform* top = &object->GetTransform();
    while (top->Parent()) top = top->Parent();
    GameObject* root = top->GetGameObject();
    Scene* from = root->scene_;
    // An object in a holder that is not live, such as a template, is left where it is, as is one
    // that is already persistent.
    if (!from || from == persistent_.get() || !from->IsLive()) return;
    from->TransferRoot(root, *persistent_);
}

void SceneRuntime::DestroyAll() {
    DestroySceneObjects(*active_);
    DestroySceneObjects(*persistent_);
}

}  // namespace deckstar
