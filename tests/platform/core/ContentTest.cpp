/*
 * Takes scenes, templates, texts and the layer table from content files to live objects, and
 * checks what happens when they are faulty. Scene requests go through SceneManager and take effect
 * when the engine steps, so the tests request, step, then look. ContentLoader is also driven
 * directly, with documents built in memory, to pin down error messages. Failures are read from the
 * log or from the load operation, which makes clearing the log before counting essential. The
 * fixture records the name of each loaded scene, so a load that must not happen can be noticed
 * too.
 */
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "TestComponents.h"
#include "platform/core/ContentLoader.h"
#include "platform/core/Layers.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Physics.h"
#include "platform/util/Log.h"

namespace deckstar::test {
namespace {

using json = nlohmann::json;

class ContentTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Clearing comes after the base set-up, so messages logged while that ran do not enter the
        // error counts of the tests.
        Log::Clear();
        Log::SetEcho(false);
        // The handler writes into this fixture through the captured pointer, so it must not be
        // called once the fixture is gone.
        loaded = SceneManager::OnSceneLoaded.Add([this](const std::string& name) { loadedScenes.push_back(name); });
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Echo is a process-wide switch; it is turned back on for the tests that follow.
        Log::SetEcho(true);
    }
    std::vector<std::string> loadedScenes;
    Connection loaded;
};

// Runs a function in every Update.
class Callback : public Component {
public:
    explicit Callback(std::function<void()> f) : f_(std::move(f)) {}
    void Update() override { f_(); }

private:
    std::function<void()> f_;
};

// Looks through the root objects only, not their children, and returns the first match or nullptr.
// A caller that is unsure of the name has to check before using the result.
GameObject* Root(const std::string& name) {
    for (GameObject* go : SceneManager::RootObjects())
        if (go->Name() == name) return go;
    return nullptr;
}

TEST_F(ContentTest, SceneFileGivesObjectsTheirSettingsReferencesAndTemplateCopies) {
    SceneManager::LoadScene("Level");
    Steps(1);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Level");
    EXPECT_EQ(loadedScenes, std::vector<std::string>{"Level"});

    std::vector<std::string> roots;
    for (GameObject* go : SceneManager::RootObjects()) roots.push_back(go->Name());
    // Roots come in a fixed order, and children such as the gun are not among them.
    EXPECT_EQ(roots, (std::vector<std::string>{"Ship", "Escort", "Placed Probe"}));

    GameObject* ship = Root("Ship");
    EXPECT_EQ(ship->Layer(), Layers::NameToLayer("Friendly"));
    Transform& t = ship->GetTransform();
    EXPECT_EQ(t.LocalPosition(), Vector3(1, 2, 3));
    // The angle is compared with a tolerance, unlike position and scale, which must come back
    // exactly.
    EXPECT_NEAR(t.LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(t.LocalScale(), Vector3(2, 2, 2));
    auto* mover = ship->GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->SpeedSeenInAwake, 4.5f);  // fields are set before Awake
    EXPECT_EQ(mover->Kind, Mover::Mode::Fast);
    GameObject* gun = t.Find("Gun")->GetGameObject();
    EXPECT_EQ(mover->Target.Get(), gun);
    // The reference names an object but resolves to a component on it, here a FastMover. An object
    // without a suitable component is an error, as the next test shows.
    EXPECT_EQ(mover->Buddy.Get(), Root("Escort")->GetComponent<FastMover>());
    ASSERT_TRUE(mover->Spawn);
    EXPECT_EQ(mover->Spawn.Get()->Name(), "Probe");
    EXPECT_FALSE(gun->ActiveSelf());
    EXPECT_EQ(gun->Layer(), 12);
    EXPECT_FALSE(gun->GetComponent<Tag>()->Enabled());
    // The gun is inactive, so its component has not been awoken even though a whole frame has run.
    EXPECT_FALSE(gun->GetComponent<Tag>()->IsAwoken());

    // The copy of the template keeps its content, takes the overrides and the added component,
    // and its inner reference points into the copy.
    GameObject* probe = Root("Placed Probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->GetTransform().LocalPosition(), Vector3(5, 0, 0));
    EXPECT_NE(probe->GetComponent<Tag>(), nullptr);
    auto* probeMover = probe->GetComponent<Mover>();
    ASSERT_NE(probeMover, nullptr);
    EXPECT_EQ(probeMover->Label, "probe");
    EXPECT_EQ(probeMover->Target.Get(), probe->GetTransform().Find("Core")->GetGameObject());
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

// Each kind of content error stops the load with one message naming the file and the JSON
// path, and frees whatever was already built (the first object of every case is fine).
TEST_F(ContentTest, ContentErrorsNameFileAndPathAndLeaveNothingBuilt) {
    struct Case {
        const char* What;
        // Spliced in behind a sound first object, so it sits at index 1 and the expected paths
        // begin with /objects/1.
        const char* Second;  // the second object of the scene
        // Only a fragment of the error, searched for anywhere in the text; the file name in front
        // is checked separately.
        const char* Message;
    };
    const Case cases[] = {
        {"unknown component", R"({"name": "B", "components": [{"type": "Nope"}]})",
         "/objects/1/components/0/type: unknown component \"Nope\""},
        {"unknown field", R"({"name": "B", "components": [{"type": "Mover", "Sped": 2}]})",
         "/objects/1/components/0/Sped: unknown field of Mover"},
        {"wrong type", R"({"name": "B", "components": [{"type": "Mover", "Speed": "fast"}]})",
         "/objects/1/components/0/Speed: expected"},
        {"wrong element type", R"({"name": "B", "components": [{"type": "Mover", "Values": [1, "x"]}]})",
         "/objects/1/components/0/Values/1: expected"},
        {"dangling reference", R"({"name": "B", "components": [{"type": "Mover", "Target": "A/Nowhere"}]})",
         "/objects/1/components/0/Target: no object \"A/Nowhere\" in this file"},
        {"reference lacking the component", R"({"name": "B", "components": [{"type": "Mover", "Buddy": "A"}]})",
         "/objects/1/components/0/Buddy: object \"A\" has no Mover component"},
        {"unknown template", R"({"template": "Nowhere"})", "/objects/1/template: template \"Nowhere\" not found"},
        {"template including itself", R"({"template": "Loop"})", "includes itself"},
        {"unknown layer", R"({"name": "B", "layer": "Nowhere"})", "/objects/1/layer: unknown layer"},
        {"unknown object key", R"({"name": "B", "colour": 1})", "/objects/1/colour: unknown key"},
        {"missing name", R"({"active": true})", "/objects/1: missing \"name\""},
        {"bad transform", R"({"name": "B", "transform": {"position": [1, 2]}})", "/objects/1/transform/position"},
        {"unknown enum name", R"({"name": "B", "components": [{"type": "Mover", "Kind": "Warp"}]})",
         "/objects/1/components/0/Kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Object A and its child A1 come first in each document, so something has been built by
        // the time the second object fails. A also serves as the target for the reference cases.
        json document = json::parse(std::string(R"({"objects": [{"name": "A", "children": [{"name": "A1"}]}, )") +
                                    c.Second + "]}");
        // Holder, root list, error text and loader are new for each case, so nothing left by one
        // failure can hide or cause another.
        Scene holder("", false, engine->Handles());
        std::vector<GameObject*> roots;
        std::string error;
        ContentLoader loader(*engine);
        EXPECT_FALSE(loader.BuildScene(document, "content/scenes/Case.json", holder, roots, error));
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test for a prefix.
        EXPECT_EQ(error.rfind("content/scenes/Case.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.Message), std::string::npos) << error;
        EXPECT_TRUE(roots.empty());
        EXPECT_EQ(holder.ObjectCount(), 0u);
    }
}

TEST_F(ContentTest, SceneThatCannotBeLoadedLeavesTheCurrentSceneRunning) {
    SceneManager::LoadScene("Level");
    Steps(1);
    // The reference turns false once its object is destroyed, so it reveals a scene that was torn
    // down before the new one proved loadable.
    Ref<GameObject> ship(Root("Ship"));
    // Five ways to fail: a wrong field value, malformed JSON, no such file, a path that leaves the
    // folder although it leads back to a real scene, and an empty name.
    for (const char* name : {"Broken", "Malformed", "Missing", "../scenes/Level", ""}) {
        SCOPED_TRACE(name);
        Log::Clear();
        SceneManager::LoadScene(name);
        Steps(1);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Level");
        EXPECT_TRUE(ship);
        // The log is cleared in each round, so this means one message per failed load, neither
        // silence nor a pile of follow-up errors.
        EXPECT_EQ(Log::Count(LogLevel::Error), 1u);
        if (std::string(name) == "Broken") {
            EXPECT_TRUE(Log::Contains(LogLevel::Error, "content/scenes/Broken.json: /objects/1/components/0/Speed"));
        }
        if (std::string(name) == "Malformed") {
            EXPECT_TRUE(Log::Contains(LogLevel::Error, "content/scenes/Malformed.json: malformed JSON"));
        }
    }
    // The loaded event did not fire for the five failures.
    EXPECT_EQ(loadedScenes, std::vector<std::string>{"Level"});
    EXPECT_TRUE(SceneManager::Exists("Level"));
    EXPECT_TRUE(SceneManager::Exists("Broken"));  // it is there; it just does not load
    for (const char* name : {"Missing", "../scenes/Level", "", "Level/"}) EXPECT_FALSE(SceneManager::Exists(name)) << name;
}

TEST_F(ContentTest, BackgroundLoadReportsProgressThenSwitches) {
    // Two objects with opposite fates: the keeper is marked to survive the scene change, the local
    // one has to vanish with the old scene.
    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    Ref<GameObject> local(GameObject::Create("Local"));

    auto operation = SceneManager::LoadSceneAsync("Level");
    // The request returns at once with the old scene still active; nothing switches until the
    // engine steps.
    EXPECT_FALSE(operation->IsDone());
    EXPECT_LT(operation->Progress(), 1.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "");
    // With a fixed frame time the switch waits for the worker: always the end of the next frame.
    Steps(1);
    ASSERT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->Failed());
    EXPECT_FLOAT_EQ(operation->Progress(), 1.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level");
    EXPECT_EQ(loadedScenes, std::vector<std::string>{"Level"});
    EXPECT_FALSE(local);
    EXPECT_TRUE(keeper->SurvivesSceneChange());
    EXPECT_NE(FindObjectOfType<Mover>(), nullptr);

    auto missing = SceneManager::LoadSceneAsync("Missing");
    Steps(1);
    ASSERT_TRUE(missing->IsDone());
    // Done means finished, not successful, so a caller has to look at Failed as well. The failed
    // load leaves Level active.
    EXPECT_TRUE(missing->Failed());
    EXPECT_NE(missing->Error().find("content/scenes/Missing.json"), std::string::npos) << missing->Error();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level");

    // A request made during a frame is not carried out in that frame.
    GameObject* caller = GameObject::Create("Caller");
    std::shared_ptr<AsyncOperation> again;
    // Update runs every frame, so without the check on the pointer the second frame would start
    // another load. The pointer is captured by reference and has to outlive the frames in which
    // the callback runs.
    caller->AddComponent<Callback>([&again] {
        if (!again) again = SceneManager::LoadSceneAsync("Empty");
    });
    Steps(1);
    ASSERT_TRUE(again);
    // Frame one makes the request during Update and ends with Level still active; frame two ends
    // with Empty in place.
    EXPECT_FALSE(again->IsDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level");
    Steps(1);
    EXPECT_TRUE(again->IsDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Empty");

    auto unsafe = SceneManager::LoadSceneAsync("../Level");
    Steps(1);
    // A path that is refused still yields an operation that finishes and reports failure, so
    // callers need no separate null check for bad names here.
    EXPECT_TRUE(unsafe->IsDone() && unsafe->Failed());
}

// Builds its own engine instead of using the fixture because no fixed frame time may be set: a
// frame then does not wait for the worker, and the number of steps until the switch is not known
// beforehand.
TEST(BackgroundLoad, InRealTimeTheSwitchFollowsTheParsing) {
    Log::SetEcho(false);
    EngineOptions options;
    options.ContentDir = std::string(DECKSTAR_TEST_FIXTURES) + "/content";
    Engine engine(options);
    engine.Step();
    auto operation = SceneManager::LoadSceneAsync("Level");
    // The worker parses in real time: step, with short pauses, until it is through.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The time limit turns a load that never finishes into a failed assertion instead of a hanging
    // test run.
    while (!operation->IsDone() && std::chrono::steady_clock::now() < giveUp) {
        engine.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->Failed()) << operation->Error();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level");
    Log::SetEcho(true);
}

TEST_F(ContentTest, TemplatesAndTextsLoadByPath) {
    const GameObject* probe = Resources::LoadTemplate("Probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Probe"), probe);  // loaded once
    EXPECT_EQ(probe->GetScene(), nullptr);                // dormant, outside the scenes
    // The template's own Mover must not turn up in a search, or code looking for live components
    // would find the dormant original.
    EXPECT_EQ(FindObjectOfType<Mover>(true), nullptr);

    GameObject* copy = Instantiate(*probe);
    auto* mover = copy->GetComponent<Mover>();
    // The inner reference leads to the copy's own Core. Had it been copied as it stood, every copy
    // would share the template's child.
    EXPECT_EQ(mover->Target.Get(), copy->GetTransform().Find("Core")->GetGameObject());
    // No step lies between copying and this check, so Awake has already run when Instantiate
    // returns.
    EXPECT_TRUE(mover->IsAwoken());
    EXPECT_EQ(FindObjectOfType<Mover>(), mover);

    Log::Clear();
    EXPECT_EQ(Resources::LoadTemplate("Loop"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Nowhere"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate("../scenes/Level"), nullptr);
    // One error for each of the three refusals: a template that includes itself, one that does not
    // exist, and a path leading out of the folder.
    EXPECT_EQ(Log::Count(LogLevel::Error), 3u);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "content/templates/Loop.json"));

    auto text = Resources::LoadText("Catalogue");
    ASSERT_TRUE(text.has_value());
    // The text arrives unparsed; making sense of it is up to the caller.
    EXPECT_EQ(json::parse(*text)["Cards"], json::array({"A", "B"}));
    EXPECT_FALSE(Resources::LoadText("Missing").has_value());
    EXPECT_FALSE(Resources::LoadText("../layers").has_value());
}

TEST_F(ContentTest, LayerFileNamesLayersAndSwitchesPairsOff) {
    EXPECT_EQ(Layers::NameToLayer("Shields"), 12);
    EXPECT_EQ(Layers::LayerToName(9), "Enemy");
    int enemy = Layers::NameToLayer("Enemy"), friendly = Layers::NameToLayer("Friendly");
    EXPECT_FALSE(Physics::GetLayerCollision(enemy, enemy));
    EXPECT_TRUE(Physics::GetLayerCollision(enemy, friendly));
    // Layers 8 and 12 give 256 + 4096 = 4352. The unknown name adds no bit and does not spoil the
    // others.
    EXPECT_EQ(Layers::Mask({"Friendly", "Shields", "Nowhere"}), (1u << 8) | (1u << 12));
}

TEST(LayerFile, BadFileIsReportedAndLeavesTheBuiltInTable) {
    Log::Clear();
    Log::SetEcho(false);
    EngineOptions options;
    options.ContentDir = std::string(DECKSTAR_TEST_FIXTURES) + "/bad-layers";
    Engine engine(options);
    // The table is read while the engine is constructed, so the error is there without a single
    // step. That is also why the log is cleared before the constructor runs.
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "content/layers.json: /IgnoreContacts/0: unknown layer \"Nowhere\""));
    EXPECT_EQ(Layers::NameToLayer("Shields"), -1);  // nothing of the file applied
    EXPECT_EQ(Layers::NameToLayer("Enemy"), 9);
    Log::SetEcho(true);
}

TEST_F(ContentTest, RemoveComponentIsDeferredAndKeepsTheObject) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>(&log, "R");
    go->AddComponent<Tag>();
    Steps(1);
    // Drops the entries from the first frame, so the list checked below covers the component's
    // last frame alone.
    log.clear();
    EXPECT_TRUE(go->RemoveComponent<Recorder>());
    EXPECT_NE(go->GetComponent<Recorder>(), nullptr);  // until the end of the frame
    EXPECT_FALSE(go->RemoveComponent<Recorder>());     // already on its way out
    Steps(1);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(go->GetComponent<Tag>(), nullptr);
    // A component on its way out still gets its full last frame, Update and LateUpdate, before it
    // is disabled and destroyed.
    EXPECT_EQ(log, (std::vector<std::string>{"R.Update", "R.LateUpdate", "R.OnDisable", "R.OnDestroy"}));
    // Asking to remove a type the object does not have is harmless and returns false.
    EXPECT_FALSE(go->RemoveComponent<Mover>());
}

}  // namespace
}  // namespace deckstar::test
