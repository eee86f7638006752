// The wave runner and its waves: sub-wave releases, container overlap, the timeline between
// waves and the level's end, on small scenes built here and on the real level scene.
#include <cmath>

#include "LevelFixture.h"
#include "combat/Enemy.h"
#include "combat/EnemyLinePattern.h"
#include "combat/LinearMovement.h"
#include "combat/Shield.h"
#include "level/EndMissionManager.h"
#include "level/EnemyManager.h"
#include "level/EnemyNode.h"
#include "level/RegularMode.h"
#include "level/SimpleEnemyWave.h"
#include "level/WaveContainer.h"
#include "level/WaveScreen.h"
#include "platform/sim/StateHash.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace deckstar::test {
namespace {

using D = LevelManager::LevelDifficulty;
using L = LevelManager::LevelLength;

// Takes the handle, not the pointer: once its enemy is gone the handle gives null, and the call
// then does nothing.
void DestroyEnemy(const Ref<Enemy>& enemy) {
    if (Enemy* e = enemy.Get()) Destroy(e->GetGameObject());
}

// Destroys every enemy of the scene, as the damage rules would.
int DestroyAllEnemies() {
    int n = 0;
    for (Enemy* e : FindObjectsOfType<Enemy>()) {
        // An enemy whose destruction was already requested can still turn up in the search;
        // skipping it keeps the count to enemies newly destroyed by this call.
        if (e->GetGameObject()->IsDestroyRequested()) continue;
        Destroy(e->GetGameObject());
        ++n;
    }
    return n;
}

// Builds sub-waves by hand from the same parts a level scene supplies: a spawn point, a formation,
// an enemy template and optionally a movement. Nothing starts until a test activates a sub-wave or
// the container holding it.
class SubWaveTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        StepSeconds(2);  // the game clock is well past the first release time, as in a level
    }
    // Hangs the spawn point, formation and movement under the new sub-wave's own object. A
    // travelTime of 0 leaves Movement unset, so the sub-wave has to provide one itself; a positive
    // value adds a template with that time.
    SimpleEnemyWave* AddSubWave(GameObject* parent, int numEnemies, float travelTime = 0) {
        GameObject* go = GameObject::Create("Sub" + std::to_string(subWaves_++), &parent->GetTransform());
        auto* sub = go->AddComponent<SimpleEnemyWave>();
        GameObject* spawn = GameObject::Create("SpawnPoint", &go->GetTransform());
        // The positive x puts the entry to the right of the formation at the origin, which is what
        // makes the release test expect ReverseHorizontal to be true.
        spawn->GetTransform().SetPosition({300, 0, 300});
        sub->SpawnPoint = Ref<EnemyNode>(spawn->AddComponent<EnemyNode>());
        GameObject* formation = GameObject::Create("Formation", &go->GetTransform());
        auto* line = formation->AddComponent<EnemyLinePattern>();
        line->Width = 100;
        sub->EndPattern = Ref<EnemyPattern>(line);
        if (travelTime > 0) {
            auto* movement = GameObject::Create("Movement", &go->GetTransform())->AddComponent<LinearMovement>();
            movement->TravelTime = travelTime;
            sub->Movement = Ref<EnemyMovement>(movement);
        }
        sub->Enemy = TemplateRef("Enemies/Drone");
        sub->NumEnemies = numEnemies;
        return sub;
    }
    // The container starts with no sub-waves; each test fills SubWaves in the order they are to
    // run.
    WaveContainer* MakeContainer() { return GameObject::Create("Wave")->AddComponent<WaveContainer>(); }

    // Numbers the objects, Sub0, Sub1 and so on, so that their names differ within a test.
    int subWaves_ = 0;
};

// The waits of about 1.05 seconds are one release delay of a second plus a small margin for whole
// frames.
TEST_F(SubWaveTest, ReleasesOnePerDelayAndFinishesOnlyWhenAllLeftAndNoneLives) {
    GameObject* root = GameObject::Create("Root");
    SimpleEnemyWave* sub = AddSubWave(root, 3);
    int finished = 0;
    sub->OnFinished.Add([&] { ++finished; });
    Step();
    EXPECT_EQ(sub->NumEnemiesSpawned(), 0);  // nothing until activated
    sub->Activate();
    Step();
    ASSERT_EQ(sub->NumEnemiesSpawned(), 1);  // the first leaves on the first frame
    EXPECT_TRUE(sub->EndPattern.Get()->ReverseHorizontal());  // entering from the right

    // Destroyed faster than released: it keeps releasing and is not finished in between.
    DestroyEnemy(sub->ActiveEnemies()[0]);
    // Half a second is still within the delay, so there is no second release. No enemy is alive at
    // this point, yet the sub-wave must not finish because two have still to leave.
    StepSeconds(0.5);
    EXPECT_EQ(sub->NumEnemiesSpawned(), 1);
    EXPECT_EQ(finished, 0);
    // The remaining count includes enemies not yet released: 3 in all less 1 destroyed gives 2,
    // although none is in flight.
    EXPECT_EQ(sub->NumEnemiesRemaining(), 2);
    // With the earlier 0.5 this makes 1.05 seconds since the first release, just past the delay.
    StepSeconds(0.55);
    EXPECT_EQ(sub->NumEnemiesSpawned(), 2);
    DestroyEnemy(sub->ActiveEnemies()[0]);
    StepSeconds(1.05);
    ASSERT_EQ(sub->NumEnemiesSpawned(), 3);
    EXPECT_EQ(finished, 0);
    // Time enough for two more releases if the limit of 3 did not hold. The third enemy is still
    // alive, so the sub-wave stays unfinished as well.
    StepSeconds(2);
    EXPECT_EQ(sub->NumEnemiesSpawned(), 3);  // never more than NumEnemies
    DestroyEnemy(sub->ActiveEnemies()[0]);
    // The sub-wave notices the loss on its next frame and only then raises the event.
    Step();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(sub->NumEnemiesRemaining(), 0);
}

// Compares a sub-wave left on its defaults with one that has its own 3-second movement and no
// shield.
TEST_F(SubWaveTest, EnemiesGetTheMovementCopyAndTheirShield) {
    GameObject* root = GameObject::Create("Root");
    SimpleEnemyWave* plain = AddSubWave(root, 2);
    SimpleEnemyWave* timed = AddSubWave(root, 1, 3.0f);
    timed->AddShield = false;
    plain->Activate();
    timed->Activate();
    Step();
    ASSERT_EQ(plain->ActiveEnemies().size(), 1u);
    ASSERT_EQ(timed->ActiveEnemies().size(), 1u);
    // The flight starts at the spawn point (and has barely begun after one frame).
    Vector3 start = timed->ActiveEnemies()[0].Get()->GetTransform().Position();
    EXPECT_NEAR(start.x, 300.0f, 1.0f);
    EXPECT_NEAR(start.z, 300.0f, 1.0f);
    // Without a movement template the sub-wave adds a linear one to itself and uses it.
    auto* own = plain->GetComponent<LinearMovement>();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(plain->Movement.Get(), own);
    StepSeconds(1.05);
    ASSERT_EQ(plain->ActiveEnemies().size(), 2u);
    for (const auto& ref : plain->ActiveEnemies()) {
        GameObject* enemy = ref.Get()->GetGameObject();
        auto* copy = enemy->GetComponent<LinearMovement>();
        ASSERT_NE(copy, nullptr);
        // Each enemy needs a component of its own; flying on the sub-wave's instance would make
        // all of them share one flight.
        EXPECT_NE(copy, own);
        // 5 seconds is the travel time of the fallback movement, as nothing here sets another.
        EXPECT_FLOAT_EQ(copy->TravelTime, 5.0f);
        EXPECT_EQ(enemy->GetTransform().Parent(), &plain->GetTransform());
        // Passing true makes the search include inactive objects. The shieldless enemy below
        // depends on it, because its shield exists but is switched off.
        EXPECT_TRUE(enemy->GetComponentInChildren<Shield>(true)->GetGameObject()->ActiveSelf());
    }
    // Two enemies have been released by now, so a single component shows that the fallback is
    // added once and reused for later releases.
    EXPECT_EQ(plain->GetGameObject()->GetComponents<LinearMovement>().size(), 1u);
    GameObject* shieldless = timed->ActiveEnemies()[0].Get()->GetGameObject();
    // The 3 seconds come from the template given to AddSubWave, which shows that the copy carries
    // the template's values and not the defaults.
    EXPECT_FLOAT_EQ(shieldless->GetComponent<LinearMovement>()->TravelTime, 3.0f);
    EXPECT_FALSE(shieldless->GetComponentInChildren<Shield>(true)->GetGameObject()->ActiveSelf());
}

TEST_F(SubWaveTest, PauseStopsReleases) {
    SimpleEnemyWave* sub = AddSubWave(GameObject::Create("Root"), 4);
    sub->Activate();
    Step();
    ASSERT_EQ(sub->NumEnemiesSpawned(), 1);
    // Frames still run at time scale 0 but the game clock stands still. Releases follow that
    // clock, so the 5 seconds stepped below, enough for the other three enemies, release none.
    Time::SetTimeScale(0);
    float now = Time::Now();
    StepSeconds(5);
    EXPECT_EQ(sub->NumEnemiesSpawned(), 1);
    EXPECT_FLOAT_EQ(Time::Now(), now);
    Time::SetTimeScale(1);
    // The paused time does not count towards the delay, so nearly a full second of game time is
    // still needed, and just one enemy leaves.
    StepSeconds(1.05);
    EXPECT_EQ(sub->NumEnemiesSpawned(), 2);
}

// With the default overlap the second sub-wave starts while one enemy of the first remains;
// the first, overtaken, is neither unbound nor destroyed when it finishes later, and a
// survivor goes with the container.
TEST_F(SubWaveTest, ContainerOverlapsSubWavesAndKeepsTheOvertakenOne) {
    // The two passes differ only in whether the last enemy of the first sub-wave dies before or
    // after the second sub-wave is done.
    for (bool overtakenFinishes : {false, true}) {
        SCOPED_TRACE(overtakenFinishes);
        WaveContainer* wave = MakeContainer();
        SimpleEnemyWave* first = AddSubWave(wave->GetGameObject(), 2);
        SimpleEnemyWave* second = AddSubWave(wave->GetGameObject(), 2);
        wave->SubWaves = {Ref<EnemyWave>(first), Ref<EnemyWave>(second)};
        int finished = 0;
        wave->OnFinished.Add([&] { ++finished; });
        wave->Activate();
        Step();
        EXPECT_EQ(wave->ActiveWave(), first);
        EXPECT_EQ(wave->NumEnemiesRemaining(), 0);  // a container releases nothing itself
        StepSeconds(1.05);
        ASSERT_EQ(first->NumEnemiesSpawned(), 2);
        // A few spare frames show that the second sub-wave is really held back while two enemies
        // remain, and is not merely a frame late.
        Step(3);
        EXPECT_FALSE(second->Active());  // two remain
        DestroyEnemy(first->ActiveEnemies()[0]);
        Step(2);
        ASSERT_TRUE(second->Active());
        EXPECT_EQ(wave->ActiveWave(), second);
        // Handles are kept from here on because the objects may be destroyed during the test; a
        // handle then reads as null where a raw pointer would dangle.
        Ref<Enemy> survivor = first->ActiveEnemies()[0];
        Ref<SimpleEnemyWave> firstRef(first);

        if (overtakenFinishes) {
            DestroyEnemy(survivor);
            Step(2);
            EXPECT_TRUE(firstRef.Get());  // overtaken: stays until the container goes
        }
        // The current sub-wave, once finished, is destroyed by its container.
        Ref<SimpleEnemyWave> secondRef(second);
        // Clears the second sub-wave's enemies as they appear until its container removes it. The
        // limit of 600 frames ends the loop if that never happens, and the check below then fails.
        for (int frame = 0; frame < 600 && secondRef.Get(); ++frame) {
            for (const auto& e : secondRef.Get()->ActiveEnemies()) DestroyEnemy(e);
            Step();
        }
        EXPECT_FALSE(secondRef.Get());
        Step(2);
        // The container finishes once even when the survivor of the first sub-wave is still alive:
        // it waits for its current sub-wave, not for those it has overtaken.
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(wave->Enabled());
        // The survivor is alive here exactly in the pass that did not destroy it.
        EXPECT_EQ(survivor.Get() != nullptr, !overtakenFinishes);
        // Released enemies are children of their sub-wave, and sub-waves are children of the
        // container, so destroying the container's object takes the leftovers with it.
        Destroy(wave->GetGameObject());
        Step();
        EXPECT_FALSE(survivor.Get());
        EXPECT_FALSE(firstRef.Get());
    }
}

TEST_F(SubWaveTest, ContainerMovesPastASubWaveOfNoEnemies) {
    WaveContainer* wave = MakeContainer();
    SimpleEnemyWave* empty = AddSubWave(wave->GetGameObject(), 0);
    SimpleEnemyWave* next = AddSubWave(wave->GetGameObject(), 1);
    wave->SubWaves = {Ref<EnemyWave>(empty), Ref<EnemyWave>(next)};
    int emptyFinished = 0;
    empty->OnFinished.Add([&] { ++emptyFinished; });
    wave->Activate();
    Step();
    EXPECT_TRUE(empty->Active());
    // The container activates the empty sub-wave on one frame and finds nothing remaining in it on
    // the next, which lets the following one start.
    Step();
    EXPECT_TRUE(next->Active());
    EXPECT_EQ(empty->NumEnemiesSpawned(), 0);
    // No finished event comes from a sub-wave that never released anything, so the container
    // cannot depend on that event to move on.
    EXPECT_EQ(emptyFinished, 0);
}

TEST_F(SubWaveTest, TemplatesAreOrderedByTheirPlaceAmongSiblings) {
    GameObject* root = GameObject::Create("Waves");
    auto add = [](const std::string& name, GameObject* parent) {
        GameObject* go = GameObject::Create(name, &parent->GetTransform());
        go->AddComponent<SimpleEnemyWave>();
        return go;
    };
    add("B", root);                  // sibling 0
    GameObject* a = add("A", root);  // sibling 1
    add("C", a);                     // sibling 0 under A
    // Inactive templates must be left out of the collected list.
    add("Hidden", root)->SetActive(false);
    std::vector<std::string> names;
    for (const auto& wave : EnemyManager::CollectWaveTemplates(root)) names.push_back(wave.Get()->GetGameObject()->Name());
    // The order goes by sibling index alone, not by depth: B and C both have index 0, and A with
    // index 1 comes last although it is C's parent.
    EXPECT_EQ(names, (std::vector<std::string>{"B", "C", "A"}));
}

TEST_F(SubWaveTest, ALevelOfNoWavesCompletesOnTheRunnersFirstFrame) {
    auto* runner = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
    Step();
    EXPECT_EQ(runner->NumWaves(), 0);
    EXPECT_FALSE(runner->Enabled());
    const auto& reports = LevelManager::Instance()->Reports();
    // Completion is the only report here. The runs further down, which load their level through
    // LoadGameLevel, have LevelStarted before it.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Name, "LevelComplete");
    EXPECT_STREQ(runner->Outcome(), "completed");
}

// The real level scene, flown by destroying every enemy as soon as it appears.
class LevelRunTest : public LevelTest {
protected:
    // Sets the mode and the mission before loading, then picks up the runner of the new scene. The
    // runner pointer belongs to that scene and must be fetched again after another start.
    void StartLevel(D difficulty, L length, int32_t reward) {
        RegularMode::Instance()->On = true;
        mission = MakeMission(difficulty, length, reward);
        LevelManager::Instance()->LoadGameLevel(mission);
        Step();  // the switch happens at the end of this frame
        Step();
        ASSERT_EQ(SceneManager::ActiveSceneName(), "GameScene") << LastError();
        runner = EnemyManager::Instance();
        ASSERT_NE(runner, nullptr);
    }
    // Looked up afresh on each call, and found while hidden too, since the tests wait for it both
    // to appear and to disappear.
    GameObject* Notice() { return Find("HUD/WaveScreen"); }
    std::vector<std::string> ReportNames() {
        std::vector<std::string> names;
        for (const auto& r : LevelManager::Instance()->Reports()) names.push_back(r.Name);
        return names;
    }

    // Kept so that a test can check that the level manager still holds this very object after the
    // level.
    std::shared_ptr<LevelManager::Mission> mission;
    EnemyManager* runner = nullptr;
};

TEST_F(LevelRunTest, WavesFollowTheTimelineToTheCompletedLevel) {
    StartLevel(D::Easy, L::Medium, 120);
    const int n = runner->NumWaves();
    // A medium level has 6 waves nominally; its length draw of 4.525 to 7.475, rounded to whole
    // waves, gives 5 to 7.
    ASSERT_GE(n, 5);
    ASSERT_LE(n, 7);
    // CurrentWave counts from 1, and 0 means that no wave has started.
    EXPECT_EQ(runner->CurrentWave(), 0);
    // The first wave starts once the spawn cooldown has passed since the runner's start.
    ASSERT_TRUE(StepUntil([&] { return runner->CurrentWave() == 1; }));
    EXPECT_NEAR(Time::Now(), 1.0, 0.05);
    EXPECT_EQ(FindComponent<Text>("HUD/TopBar/WavesLabel")->GetText(), "Waves: 1/" + std::to_string(n));

    for (int k = 1; k <= n; ++k) {
        SCOPED_TRACE(k);
        // The condition also acts: every time it is evaluated it destroys the enemies present, so
        // the wave ends about as fast as it releases them.
        ASSERT_TRUE(StepUntil([&] {
            DestroyAllEnemies();
            return Notice()->ActiveSelf();
        }));
        float shown = Time::Now();
        EXPECT_EQ(runner->CurrentWave(), k);
        // The runner is disabled while the notice is up and enabled when it goes, so the cooldown
        // does not run down behind the notice.
        EXPECT_FALSE(runner->Enabled());
        EXPECT_EQ(FindComponent<Text>("HUD/WaveScreen/WaveCompleted")->GetText(),
                  "Wave " + std::to_string(k) + " Completed!");
        // After the last wave there is nothing to announce as incoming.
        EXPECT_EQ(Find("HUD/WaveScreen/IncomingNotice")->ActiveSelf(), k < n);
        ASSERT_TRUE(StepUntil([&] { return !Notice()->ActiveSelf(); }));
        EXPECT_NEAR(Time::Now() - shown, 2.0, 0.05);
        EXPECT_TRUE(runner->Enabled());
        if (k < n) {
            float resumed = Time::Now();
            ASSERT_TRUE(StepUntil([&] { return runner->CurrentWave() == k + 1; }));
            // The cooldown starts over when the notice closes: 2 seconds of notice and 1 of
            // cooldown put the next wave 3 seconds after the completion.
            EXPECT_NEAR(Time::Now() - resumed, 1.0, 0.05);
        }
    }
    // After the last wave the same one-second cooldown leads to the end of the level in place of
    // another wave.
    float resumed = Time::Now();
    // Outcome gives a C string, so it is wrapped to compare the text and not the pointers.
    ASSERT_TRUE(StepUntil([&] { return std::string(runner->Outcome()) != "running"; }));
    EXPECT_NEAR(Time::Now() - resumed, 1.0, 0.05);
    EXPECT_STREQ(runner->Outcome(), "completed");
    EXPECT_FALSE(runner->Enabled());
    EXPECT_EQ(ReportNames(), (std::vector<std::string>{"LevelStarted", "LevelComplete"}));
    EXPECT_EQ(LevelManager::Instance()->RewardsRequested(), std::vector<int32_t>{120});
    EXPECT_TRUE(Find("HUD/EndScreen")->ActiveSelf());
    EXPECT_TRUE(Find("HUD/EndScreen/Success")->ActiveSelf());
    EXPECT_FALSE(Find("HUD/EndScreen/Failure")->ActiveSelf());
    EXPECT_TRUE(Find("HUD/EndScreen/RewardsPanel")->ActiveSelf());
    EXPECT_EQ(FindComponent<Text>("HUD/EndScreen/RewardsPanel/RewardsNotice")->GetText(), "Credits Earned: 120");
    EXPECT_EQ(FindComponent<Text>("HUD/TopBar/WavesLabel")->GetText(),
              "Waves: " + std::to_string(n) + "/" + std::to_string(n));
    EXPECT_GT(runner->EnemiesSpawned(), 0);
    EXPECT_EQ(runner->EnemiesDestroyed(), runner->EnemiesSpawned());

    // Tapping the end screen returns to the missions with the level-skip report.
    FindComponent<Button>("HUD/EndScreen")->Press();
    // The report is there straight after the press, while the scene change needs the frames
    // stepped below.
    EXPECT_EQ(ReportNames().back(), "LevelSkip");
    Step(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MissionScreen");
    EXPECT_EQ(LevelManager::Instance()->CurrentMission, mission);
    EXPECT_TRUE(LevelManager::Instance()->EndMissionManager()->HasLevelEnded());
}

TEST_F(LevelRunTest, AFailedLevelShowsTheFailureAndGrantsNothing) {
    StartLevel(D::Regular, L::Short, 150);
    // Three seconds are well past the one-second cooldown, so the level fails with a wave under
    // way.
    StepSeconds(3);
    LevelManager::Instance()->FailLevel();
    EXPECT_EQ(ReportNames(), (std::vector<std::string>{"LevelStarted", "LevelFailed"}));
    EXPECT_TRUE(LevelManager::Instance()->RewardsRequested().empty());
    EXPECT_TRUE(Find("HUD/EndScreen/Failure")->ActiveSelf());
    EXPECT_FALSE(Find("HUD/EndScreen/Success")->ActiveSelf());
    EXPECT_FALSE(Find("HUD/EndScreen/RewardsPanel")->ActiveSelf());
    // The notice text is filled in even on failure; only the hidden panel keeps it from the
    // player.
    EXPECT_EQ(FindComponent<Text>("HUD/EndScreen/RewardsPanel/RewardsNotice")->GetText(), "Credits Earned: 150");
    // The runner's outcome is checked after a frame, whereas the reports and the end screen above
    // are already in place when FailLevel returns.
    Step();
    EXPECT_STREQ(runner->Outcome(), "failed");
    EXPECT_TRUE(runner->Enabled());  // the level keeps running behind the end screen

    // The first end counts: a completion reached afterwards neither rewards nor reports.
    LevelManager::Instance()->CompleteLevel();
    EXPECT_EQ(ReportNames().size(), 2u);
    EXPECT_TRUE(LevelManager::Instance()->RewardsRequested().empty());
    EXPECT_FALSE(Find("HUD/EndScreen/Success")->ActiveSelf());

    FindComponent<Button>("HUD/EndScreen")->Press();
    EXPECT_EQ(ReportNames(), (std::vector<std::string>{"LevelStarted", "LevelFailed", "LevelSkip"}));
    Step(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MissionScreen");
}

// A seeded level run is repeatable: the same waves, releases and state after the same frames.
TEST_F(LevelRunTest, SeededRunsRepeat) {
    // Each run begins with a fresh engine on the same seed, so nothing carries over from the first
    // run to the second.
    auto run = [this] {
        NewEngine(7);
        StartLevel(D::Hard, L::Medium, 350);
        for (int frame = 0; frame < 60 * 12; ++frame) {
            // Clearing only every 90 frames lets enemies fly between the sweeps, so the compared
            // state includes enemies in motion.
            if (frame % 90 == 0) DestroyAllEnemies();
            Step();
        }
        // The hash covers the engine state as a whole; the counts beside it help to tell what
        // differs when the runs disagree.
        return std::make_tuple(StateHash::Of(*engine), runner->NumWaves(), runner->CurrentWave(),
                               runner->EnemiesSpawned());
    };
    auto first = run();
    auto second = run();
    EXPECT_EQ(first, second);
    // Guards against two runs that match only because hardly anything happened. Element 3 is the
    // number of enemies spawned.
    EXPECT_GT(std::get<3>(first), 3);
}

}  // namespace
}  // namespace deckstar::test
