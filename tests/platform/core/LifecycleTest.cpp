/*
 * Builds small object trees on a fresh engine, steps frames of 0.1 s and checks which hooks ran,
 * in what order, and what is left afterwards. Evidence comes from the fixture's shared log, from
 * counters kept on components, and from Ref handles that read empty once their target is
 * destroyed. Most tests clear the log after a warm-up frame, so that only the calls under test are
 * compared. Raw pointers to objects stay usable only until the step that carries out their
 * destruction; past that point the tests go through Ref. The last test builds its own engines,
 * because it needs two in succession.
 */
#include <algorithm>
#include <functional>
#include <thread>

#include "EngineFixture.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace deckstar::test {
namespace {

using Log = std::vector<std::string>;

// Runs a callback from Update (the hook under test drives the hierarchy).
class Script : public Component {
public:
    explicit Script(std::function<void(Script&)> onUpdate) : onUpdate_(std::move(onUpdate)) {}
    void Update() override {
        // Calling an empty std::function throws, so a Script without a callback does nothing.
        if (onUpdate_) onUpdate_(*this);
    }

private:
    std::function<void(Script&)> onUpdate_;
};

// The tallies live in the component, so they can be read only while it exists; tests that destroy
// it must check a Ref instead.
class Counter : public Component {
public:
    void Update() override { ++Updates; }
    void OnDestroy() override { ++Destroys; }
    int Updates = 0;
    int Destroys = 0;
};

// Has no hooks of its own, so lookup tests can count it without side effects.
class Marker : public Component {};

TEST_F(EngineTest, HooksRunInLifecycleOrder) {

    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>(&log, "A");
    // Both hooks run inside AddComponent because the object is active; no frame has been stepped
    // yet.
    EXPECT_EQ(log, (Log{"A.Awake", "A.OnEnable"}));
    // Two frames show that Start precedes the first Update only, while Update and LateUpdate
    // repeat.
    Steps(2);
    EXPECT_EQ(log, (Log{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "A.Update",
                        "A.LateUpdate"}));
}

TEST_F(EngineTest, ComponentAddedDuringFrameStartsBeforeItsFirstUpdate) {

    GameObject* go = GameObject::Create("A");
    // The callback runs in both frames; without this flag the second one would add another
    // Recorder and spoil the expected log.
    bool added = false;
    go->AddComponent<Script>([&](Script& self) {
        if (added) return;
        added = true;
        self.GetGameObject()->AddComponent<Recorder>(&log, "New");
    });
    Steps(1);
    EXPECT_EQ(log, (Log{"New.Awake", "New.OnEnable"}));  // no Update in the frame it was added
    Steps(1);
    EXPECT_EQ(log, (Log{"New.Awake", "New.OnEnable", "New.Start", "New.Update", "New.LateUpdate"}));
}

TEST_F(EngineTest, InactiveObjectsGetNoCallsUntilActivated) {

    GameObject* parent = GameObject::Create("Parent");
    // Deactivated before the child exists, so the Recorder is added under an inactive parent and
    // even its Awake is held back.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("Child", &parent->GetTransform());
    child->AddComponent<Recorder>(&log, "C");
    Steps(2);
    EXPECT_TRUE(log.empty());
    // The child's own flag stays true; it is inactive only through its parent.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);
    // Activation delivers the held-back hooks at once, before the next step; Start still waits for
    // the frame.
    EXPECT_EQ(log, (Log{"C.Awake", "C.OnEnable"}));
    Steps(1);
    EXPECT_EQ(log, (Log{"C.Awake", "C.OnEnable", "C.Start", "C.Update", "C.LateUpdate"}));

    log.clear();
    parent->SetActive(false);
    // The frame spent inactive adds nothing, so OnDisable is followed directly by OnEnable in the
    // log below.
    Steps(1);
    parent->SetActive(true);
    Steps(1);  // no second Awake or Start
    EXPECT_EQ(log, (Log{"C.OnDisable", "C.OnEnable", "C.Update", "C.LateUpdate"}));
}

TEST_F(EngineTest, DisabledComponentGetsNoUpdate) {

    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>(&log, "A");
    Steps(1);
    log.clear();
    r->SetEnabled(false);
    Steps(2);
    // OnDisable comes once from the SetEnabled call, and the two frames after it add nothing.
    EXPECT_EQ(log, (Log{"A.OnDisable"}));
    EXPECT_FALSE(r->IsActiveAndEnabled());
    r->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(log, (Log{"A.OnDisable", "A.OnEnable", "A.Update", "A.LateUpdate"}));
}

TEST_F(EngineTest, DisabledAtCreationAwakesButStartsOnlyWhenEnabled) {

    GameObject* go = GameObject::Create("A");
    // The object must be inactive first: on an active one AddComponent would run Awake and
    // OnEnable before SetEnabled(false) could take effect.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>(&log, "A");
    r->SetEnabled(false);
    go->SetActive(true);
    Steps(1);
    // Awake depends on the object being active, not on the component being enabled; OnEnable and
    // Start need both.
    EXPECT_EQ(log, (Log{"A.Awake"}));
    r->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(log, (Log{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(EngineTest, DestroyIsDeferredToTheEndOfTheFrame) {

    GameObject* parent = GameObject::Create("P");
    parent->AddComponent<Recorder>(&log, "P");
    GameObject* child = GameObject::Create("C", &parent->GetTransform());
    child->AddComponent<Recorder>(&log, "C");
    // Handles to the parent, the child and a component show that destroying the parent empties all
    // three.
    Ref<GameObject> parentRef(parent);
    Ref<GameObject> childRef(child);
    Ref<Recorder> recorderRef(child->GetComponent<Recorder>());
    Steps(1);
    log.clear();

    Destroy(parent);
    Destroy(parent);  // ignored
    // A request only marks the object, so the handle still resolves until the frame ends.
    EXPECT_TRUE(parentRef);
    EXPECT_TRUE(parent->IsDestroyRequested());
    Steps(1);
    // Both objects get their full last frame. Teardown then goes object by object, parent first,
    // with OnDisable directly before OnDestroy for each one.
    EXPECT_EQ(log, (Log{"P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate", "P.OnDisable", "P.OnDestroy",
                        "C.OnDisable", "C.OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(engine->Scenes().Active().ObjectCount(), 0u);
}

TEST_F(EngineTest, DestroyAfterDelayUsesGameTime) {
    GameObject* go = GameObject::Create("A");
    Ref<GameObject> ref(go);
    // Three frames bring the game clock to 0.3, short of 0.35. Five frames at scale 0 add 0.5 s of
    // real time but no game time, and one more normal frame reaches 0.4, past the due time.
    Destroy(go, 0.35f);
    Steps(3);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0.0f);
    Steps(5);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(1.0f);
    Steps(1);
    EXPECT_FALSE(ref);
}

TEST_F(EngineTest, DestroyingAComponentKeepsTheObject) {
    GameObject* go = GameObject::Create("A");
    auto* counter = go->AddComponent<Counter>();
    go->AddComponent<Marker>();
    Ref<Counter> ref(counter);
    // Passing a component removes just that component; the object and its Marker stay.
    Destroy(counter);
    Steps(1);
    EXPECT_FALSE(ref);
    ASSERT_EQ(go->Components().size(), 1u);
    EXPECT_NE(go->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(go->GetComponent<Counter>(), nullptr);
}

TEST_F(EngineTest, ChangingTheHierarchyDuringUpdateNeitherCrashesNorSkips) {
    // Raw pointers, so the entry of the destroyed object must not be read after the steps; the Ref
    // list beside it can be.
    std::vector<Counter*> counters;
    std::vector<Ref<GameObject>> objects;
    for (int i = 0; i < 6; ++i) {
        GameObject* go = GameObject::Create("O" + std::to_string(i));
        counters.push_back(go->AddComponent<Counter>());
        objects.emplace_back(go);
    }
    // The first object destroys a later one, reparents another, and spawns new objects.
    GameObject::Create("Driver")->AddComponent<Script>([&](Script&) {
        // Confines the changes to the first of the two frames, in the middle of its update pass.
        if (Time::FrameCount() != 1) return;
        Destroy(objects[4].Get());
        objects[2]->GetTransform().SetParent(&objects[5]->GetTransform());
        // Adding this many components while updates are running would break a loop that held
        // iterators into a growing vector.
        for (int i = 0; i < 20; ++i) GameObject::Create("Spawned")->AddComponent<Counter>();
    });
    Steps(2);
    for (int i = 0; i < 6; ++i) {
        // This Counter was destroyed with its object, so its pointer dangles.
        if (i == 4) continue;
        EXPECT_EQ(counters[i]->Updates, 2) << i;
    }
    EXPECT_FALSE(objects[4]);
    // Six original counters, less the destroyed one, plus 20 spawned make 25.
    EXPECT_EQ(FindObjectsOfType<Counter>().size(), 25u);
    // Spawned counters miss the frame they were added in, so two frames give them one Update.
    for (Counter* c : FindObjectsOfType<Counter>())
        if (c->GetGameObject()->Name() == "Spawned") { EXPECT_EQ(c->Updates, 1); }
}

// A volley destroyed in one frame: roots and children, some nested in others.
TEST_F(EngineTest, DestroyingManyAtOnceKeepsTheRestInOrder) {
    // Comparing names instead of pointers makes a failure show which object is missing or out of
    // place.
    auto names = [](const std::vector<GameObject*>& objects) {
        Log out;
        for (GameObject* go : objects) out.push_back(go->Name());
        return out;
    };
    auto childNames = [](Transform& t) {
        Log out;
        for (Transform* c : t.Children()) out.push_back(c->GetGameObject()->Name());
        return out;
    };
    std::vector<GameObject*> roots;
    for (int i = 0; i < 6; ++i) {
        roots.push_back(GameObject::Create("R" + std::to_string(i)));
        roots.back()->AddComponent<Recorder>(&log, "R" + std::to_string(i));
    }
    // R0 is kept, so its child list can be inspected after the removals.
    Transform& parent = roots[0]->GetTransform();
    std::vector<GameObject*> children;
    for (int i = 0; i < 6; ++i) children.push_back(GameObject::Create("C" + std::to_string(i), &parent));
    GameObject* grandchild = GameObject::Create("G", &children[1]->GetTransform());
    grandchild->AddComponent<Recorder>(&log, "G");
    Steps(1);
    log.clear();

    Ref<GameObject> grandchildRef(grandchild);
    // The picks mix a single gap, neighbours and the last entry: roots 1, 3, 4 and children 1, 2,
    // 5. Removal has to close each kind of gap without reordering what remains.
    for (int i : {1, 3, 4}) Destroy(roots[i]);
    for (int i : {1, 2, 5}) Destroy(children[i]);
    Destroy(grandchild);  // inside a destroyed subtree as well
    Steps(1);
    EXPECT_EQ(names(engine->Scenes().Active().RootObjects()), (Log{"R0", "R2", "R5"}));
    EXPECT_EQ(childNames(parent), (Log{"C0", "C3", "C4"}));
    EXPECT_FALSE(grandchildRef);
    // Three roots and three children remain; G went with its parent C1.
    EXPECT_EQ(engine->Scenes().Active().ObjectCount(), 6u);
    // Only the roots and G carry a Recorder, so the destroyed children cannot appear in the log.
    for (const char* gone : {"R1", "R3", "R4", "G"})
        EXPECT_NE(std::find(log.begin(), log.end(), std::string(gone) + ".OnDestroy"), log.end()) << gone;
    EXPECT_EQ(std::find(log.begin(), log.end(), "R0.OnDestroy"), log.end());
}

TEST_F(EngineTest, OnDestroyCanDestroyMore) {
    class Chain : public Component {
    public:
        Ref<GameObject> Next;
        // Requests another destruction while one is being carried out, so the engine has to pick
        // up requests that arrive during teardown.
        void OnDestroy() override { Destroy(Next.Get()); }
    };
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->AddComponent<Chain>()->Next = b;
    Ref<GameObject> refB(b);
    Destroy(a);
    // One step must clear both objects; B is not left for the next frame.
    Steps(1);
    EXPECT_FALSE(refB);
}

TEST_F(EngineTest, LookupsHonourIncludeInactive) {
    // The tree is Root with children A and Hidden, and B below A. B and Hidden each carry a
    // Marker, and Hidden is switched off.
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", &root->GetTransform());
    GameObject* b = GameObject::Create("B", &a->GetTransform());
    auto* markerB = b->AddComponent<Marker>();
    GameObject* hidden = GameObject::Create("Hidden", &root->GetTransform());
    auto* markerHidden = hidden->AddComponent<Marker>();
    hidden->SetActive(false);

    EXPECT_EQ(root->GetComponentInChildren<Marker>(), markerB);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
    // The order shows a depth-first walk: B, two levels down under the first child, comes before
    // Hidden, which is only one level down.
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{markerB, markerHidden}));
    EXPECT_EQ(FindObjectsOfType<Marker>(), (std::vector<Marker*>{markerB}));
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 2u);
    // B's own flag stays true, but with A off it is inactive in the hierarchy, so the default
    // search now finds no Marker at all.
    a->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Marker>(true), markerB);

    auto* counter = root->AddComponent<Counter>();
    // B is inactive by now, hence the true argument. The search climbs past A, which has no
    // Counter, to Root.
    EXPECT_EQ(markerB->GetComponentInParent<Counter>(true), counter);
    // The upward search begins at the object itself, so B finds its own Marker.
    EXPECT_EQ(b->GetComponentInParent<Marker>(true), markerB);
    EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
    // The path is relative to Root, one name per level, and resolves even though A is inactive.
    EXPECT_EQ(root->GetTransform().Find("A/B"), &b->GetTransform());
    EXPECT_EQ(root->GetTransform().Find("A/X"), nullptr);
}

TEST_F(EngineTest, SceneSwitchKeepsSurvivorsAndDestroysTheRest) {

    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Recorder>(&log, "Keeper");
    GameObject* keeperChild = GameObject::Create("KeeperChild", &keeper->GetTransform());
    DontDestroyOnLoad(keeperChild);  // the whole hierarchy goes along
    GameObject* local = GameObject::Create("Local");
    local->AddComponent<Recorder>(&log, "Local");
    Ref<GameObject> keeperRef(keeper), localRef(local);
    Steps(1);
    log.clear();

    // Only requests the switch: the active scene name stays as it was until the next step carries
    // it out.
    SceneManager::LoadScene("Empty");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "");
    Steps(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Empty");
    EXPECT_TRUE(keeperRef);
    EXPECT_TRUE(keeper->SurvivesSceneChange());
    EXPECT_TRUE(keeperChild->SurvivesSceneChange());
    EXPECT_FALSE(localRef);
    EXPECT_NE(std::find(log.begin(), log.end(), "Local.OnDestroy"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "Keeper.OnDestroy"), log.end());
    // New objects go into the newly active scene, not in with the survivors.
    EXPECT_EQ(GameObject::Create("New")->GetScene(), &engine->Scenes().Active());
}

// Prefixes each entry with its object's name, so one log shows both who was told and in what
// order. The log is borrowed and must outlive the component.
class PauseListener : public Component {
public:
    explicit PauseListener(Log* log) : log_(log) {}
    void OnApplicationPause(bool paused) override {
        log_->push_back(GetGameObject()->Name() + (paused ? ".Paused" : ".Resumed"));
    }

private:
    Log* log_;
};

TEST_F(EngineTest, ApplicationPauseReachesAwokenComponentsOfBothScenes) {
    GameObject::Create("A")->AddComponent<PauseListener>(&log);
    GameObject* kept = GameObject::Create("Kept");
    kept->AddComponent<PauseListener>(&log);
    DontDestroyOnLoad(kept);
    GameObject* asleep = GameObject::Create("Asleep");
    asleep->SetActive(false);  // never awoken: no call
    asleep->AddComponent<PauseListener>(&log);
    // Both notifications are delivered inside the call, without a step, and reach components that
    // have been awoken but not yet started.
    engine->SetApplicationPaused(true);
    engine->SetApplicationPaused(false);
    EXPECT_EQ(log, (Log{"A.Paused", "Kept.Paused", "A.Resumed", "Kept.Resumed"}));
}

TEST_F(EngineTest, QuitCallsQuitHooksThenDestroysEverything) {

    GameObject* a = GameObject::Create("A");
    a->AddComponent<Recorder>(&log, "A");
    DontDestroyOnLoad(a);
    GameObject::Create("B")->AddComponent<Recorder>(&log, "B");
    Steps(1);
    log.clear();
    engine->Quit();
    // All quit hooks run before any teardown begins. B comes first although A was created earlier,
    // because the active scene is handled before the objects kept across scene changes.
    EXPECT_EQ(log, (Log{"B.OnApplicationQuit", "A.OnApplicationQuit", "B.OnDisable", "B.OnDestroy",
                        "A.OnDisable", "A.OnDestroy"}));
    EXPECT_TRUE(engine->HasQuit());
}

TEST_F(EngineTest, TimeScaleZeroStopsTheGameClockButNotUpdate) {
    GameObject* go = GameObject::Create("A");
    auto* counter = go->AddComponent<Counter>();
    Steps(2);
    EXPECT_NEAR(Time::Now(), 0.2, 1e-6);
    EXPECT_NEAR(Time::DeltaTime(), 0.1, 1e-6);
    Time::SetTimeScale(0.0f);
    Steps(3);
    EXPECT_NEAR(Time::Now(), 0.2, 1e-6);
    // Compared exactly, since a frame time scaled by zero is zero without rounding error; the
    // other clocks need a tolerance.
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    // The unscaled clock counts all five frames, 5 x 0.1 = 0.5, while the game clock stays at the
    // 0.2 of the first two.
    EXPECT_NEAR(Time::UnscaledTime(), 0.5, 1e-6);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 0.1, 1e-6);
    EXPECT_EQ(Time::FrameCount(), 5u);
    EXPECT_EQ(counter->Updates, 5);
}

TEST_F(EngineTest, InvokeWaitsInGameTimeAndDiesWithItsComponent) {
    GameObject* go = GameObject::Create("A");
    auto* counter = go->AddComponent<Counter>();
    std::vector<double> firedAt;
    // Due at 0.25, between frame two (0.2) and the next frame with running game time (0.3). The
    // three frames at scale 0 in between must not fire it.
    counter->Invoke([&] { firedAt.push_back(Time::Now()); }, 0.25f);
    // Still pending when the object is destroyed; if it outlived its component it would add a -1.
    counter->Invoke([&] { firedAt.push_back(-1); }, 10.0f);
    Steps(2);
    EXPECT_TRUE(firedAt.empty());
    Time::SetTimeScale(0.0f);
    Steps(3);
    EXPECT_TRUE(firedAt.empty());
    Time::SetTimeScale(1.0f);
    Steps(1);
    ASSERT_EQ(firedAt.size(), 1u);
    EXPECT_NEAR(firedAt[0], 0.3, 1e-6);
    Destroy(go);
    // 200 frames are 20 s of game time, well past the 10 s delay, so an unchanged count means the
    // call was dropped and not merely late.
    Steps(200);
    EXPECT_EQ(firedAt.size(), 1u);
    EXPECT_EQ(engine->Invokes().Count(), 0u);
}

TEST_F(EngineTest, CancelInvokesDropsPendingCalls) {
    auto* counter = GameObject::Create("A")->AddComponent<Counter>();
    int calls = 0;
    // Would come due within the three frames stepped below if the cancel had no effect.
    counter->Invoke([&] { ++calls; }, 0.1f);
    counter->CancelInvokes();
    Steps(3);
    EXPECT_EQ(calls, 0);
}

TEST_F(EngineTest, FrameRunsItsPhasesInOrder) {

    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>(&log, "A");
    auto* counter = go->AddComponent<Counter>();
    engine->AddFrameHook(FramePhase::Input, [&] { log.push_back("Input"); });
    engine->SetRenderHook([&] { log.push_back("Render"); });
    engine->MainThread().Post([&] { log.push_back("MainThread"); });
    // A delay of zero does not run the call here; it waits for the invoke phase of the next frame.
    counter->Invoke([&] {
        log.push_back("Invoke");
        // Destruction requested in the invoke phase is still carried out in the same frame, before
        // rendering.
        Destroy(counter->GetGameObject());
    }, 0.0f);
    // Drops the Awake and OnEnable entries written while the components were added.
    log.clear();
    Steps(1);
    EXPECT_EQ(log, (Log{"Input", "A.Start", "A.Update", "A.LateUpdate", "MainThread", "Invoke", "A.OnDisable",
                        "A.OnDestroy", "Render"}));
}

TEST_F(EngineTest, MainThreadQueueRunsCallsPostedFromOtherThreads) {
    std::vector<int> seen;
    std::thread worker([&] {
        // The index is captured by value because the loop variable has moved on, or is gone, by
        // the time the call runs.
        for (int i = 0; i < 100; ++i) engine->MainThread().Post([&seen, i] { seen.push_back(i); });
    });
    worker.join();
    // Posting only queues: the worker has finished, yet nothing runs until the stepping thread
    // drains the queue. The vector is therefore touched by one thread only and needs no lock.
    EXPECT_TRUE(seen.empty());
    Steps(1);
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
}

// Uses a plain TEST because the fixture would already hold an engine of its own. The handle is
// declared outside the inner block so that it outlives the engine it came from.
TEST(EngineLifetime, HandlesFromAnEarlierEngineReadEmpty) {
    Ref<GameObject> old;
    {
        Engine first(EngineOptions{.ContentDir = "", .DataDir = "", .Seed = {}, .FixedDeltaTime = 0.1});
        old = GameObject::Create("Old");
        EXPECT_TRUE(old);
    }
    EXPECT_EQ(Engine::Current(), nullptr);
    Engine second(EngineOptions{.ContentDir = "", .DataDir = "", .Seed = {}, .FixedDeltaTime = 0.1});
    // Created before the old handle is checked, so a handle that wrongly matched an object of the
    // new engine would show up.
    GameObject::Create("New");
    EXPECT_FALSE(old);
    EXPECT_EQ(second.Scenes().Active().ObjectCount(), 1u);
}

}  // namespace
}  // namespace deckstar::test
