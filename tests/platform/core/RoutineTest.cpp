/*
 * Runs coroutines owned by a component and checks in which frame each wait resumes and when their
 * frames are freed. A routine runs inside StartRoutine up to its first wait; later parts run as
 * the engine steps. Each note carries the frame number, so the expected lists show both order and
 * timing. Stopping a routine, or destroying its component, must also remove it from the engine's
 * count.
 */
#include "EngineFixture.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"

namespace deckstar::test {
namespace {

// Sets a flag when the coroutine frame holding it is destroyed.
struct FrameGuard {
    // Borrowed, so the flag must outlive the coroutine frame that holds the guard.
    bool* Destroyed;
    ~FrameGuard() { *Destroyed = true; }
};

class Runner : public Component {
public:
    std::vector<std::string> Steps;
    bool FrameDestroyed = false;
    bool Go = false;

    // Appends the frame number: a note taken before any step ends in @0.
    void Note(const std::string& s) { Steps.push_back(s + "@" + std::to_string(Time::FrameCount())); }

    Routine Seconds() {
        Note("begin");
        co_await WaitForSeconds{0.25};
        Note("game");
        co_await WaitForSecondsRealtime{0.25};
        Note("real");
    }
    Routine Frames() {
        Note("begin");
        co_await NextFrame{};
        Note("next");
        co_await WaitForEndOfFrame{};  // in the routine phase already: the next frame's
        Note("end");
    }
    Routine Condition() {
        co_await WaitUntil{[this] { return Go; }};
        Note("go");
    }
    Routine Inner() {
        Note("inner");
        co_await NextFrame{};
        Note("inner-done");
    }
    Routine Outer() {
        co_await Inner();
        Note("outer");
    }
    Routine Forever() {
        // Lives in the coroutine frame. The loop never ends, so only destroying the suspended
        // frame can run its destructor.
        FrameGuard guard{&FrameDestroyed};
        for (;;) {
            Note("tick");
            co_await NextFrame{};
        }
    }
    // Takes a pointer because the handle is assigned only after StartRoutine returns, and by then
    // the body has already run to its first wait.
    Routine StopsItself(RoutineHandle* self) {
        Note("once");
        co_await NextFrame{};
        // Stopping itself does not cut the body short here; it runs on to the next wait and is not
        // resumed from there.
        StopRoutine(*self);
        co_await NextFrame{};
        Note("never");
    }
    void Update() override {
        if (Time::FrameCount() == 1 && startEndOfFrame) {
            // The runner is passed as a parameter, which is copied into the coroutine frame. A
            // capture would live in the temporary lambda and dangle after the first wait.
            StartRoutine([](Runner* r) -> Routine {
                co_await WaitForEndOfFrame{};
                r->Note("eof");
            }(this));
        }
    }
    bool startEndOfFrame = false;
};

class RoutineTest : public EngineTest {
protected:
    void SetUp() override {
        // The engine has to exist before the object can be created.
        EngineTest::SetUp();
        runner = GameObject::Create("R")->AddComponent<Runner>();
    }
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, WaitForSecondsUsesGameTimeAndRealtimeIgnoresTheScale) {
    runner->StartRoutine(runner->Seconds());
    EXPECT_EQ(runner->Steps, (std::vector<std::string>{"begin@0"}));  // runs at once to the first wait
    // Two frames reach 0.2 and the five frozen ones add nothing, so frame 8 is the first past
    // 0.25. The realtime wait starts there, and three frames of 0.1 s pass its 0.25 at frame 11.
    Steps(2);
    Time::SetTimeScale(0.0f);
    Steps(5);
    EXPECT_EQ(runner->Steps.size(), 1u);
    Time::SetTimeScale(1.0f);
    Steps(1);  // game clock reaches 0.3
    Time::SetTimeScale(0.0f);
    Steps(3);  // real time passes while the game clock stands
    EXPECT_EQ(runner->Steps, (std::vector<std::string>{"begin@0", "game@8", "real@11"}));
}

TEST_F(RoutineTest, FrameWaits) {
    runner->StartRoutine(runner->Frames());
    Steps(3);
    EXPECT_EQ(runner->Steps, (std::vector<std::string>{"begin@0", "next@1", "end@2"}));
}

TEST_F(RoutineTest, WaitForEndOfFrameFromUpdateResumesThatSameFrame) {
    runner->startEndOfFrame = true;
    Steps(2);
    // The routine starts in frame 1's Update and resumes later in that frame; the second step adds
    // nothing.
    EXPECT_EQ(runner->Steps, (std::vector<std::string>{"eof@1"}));
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
    runner->StartRoutine(runner->Condition());
    Steps(3);
    EXPECT_TRUE(runner->Steps.empty());
    runner->Go = true;
    Steps(1);
    // Frames 1 to 3 find the condition false; it is set between steps and noticed in frame 4.
    EXPECT_EQ(runner->Steps, (std::vector<std::string>{"go@4"}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEnd) {
    runner->StartRoutine(runner->Outer());
    Steps(2);
    // The outer routine goes on in the same frame in which the inner one ends.
    EXPECT_EQ(runner->Steps, (std::vector<std::string>{"inner@0", "inner-done@1", "outer@1"}));
}

TEST_F(RoutineTest, RoutinesEndWithTheirComponent) {
    runner->StartRoutine(runner->Forever());
    Steps(2);
    bool* destroyed = &runner->FrameDestroyed;
    EXPECT_FALSE(*destroyed);
    Destroy(runner);
    // Destruction is deferred, so the routine still counts until the next step.
    EXPECT_EQ(engine->Routines().Count(), 1u);
    // Reading the flag after the component is gone would be a use after free: watch the count.
    Steps(1);
    EXPECT_EQ(engine->Routines().Count(), 0u);
}

TEST_F(RoutineTest, StopRoutineEndsItAndFreesItsFrame) {
    RoutineHandle handle = runner->StartRoutine(runner->Forever());
    ASSERT_TRUE(handle);
    Steps(1);
    runner->StopRoutine(handle);
    // StopRoutine frees the frame at once, without a step.
    EXPECT_TRUE(runner->FrameDestroyed);
    Steps(2);
    EXPECT_EQ(runner->Steps, (std::vector<std::string>{"tick@0", "tick@1"}));

    RoutineHandle self;
    self = runner->StartRoutine(runner->StopsItself(&self));
    Steps(3);
    // Three frames have passed by the time this routine starts, hence @3; the note after its
    // second wait must not appear.
    EXPECT_EQ(runner->Steps.back(), "once@3");
    EXPECT_EQ(engine->Routines().Count(), 0u);
}

TEST_F(RoutineTest, StopAllRoutines) {
    runner->StartRoutine(runner->Forever());
    runner->StartRoutine(runner->Condition());
    runner->StopAllRoutines();
    // Both routines are gone immediately, including the one still waiting on its condition.
    EXPECT_EQ(engine->Routines().Count(), 0u);
    EXPECT_TRUE(runner->FrameDestroyed);
}

}  // namespace
}  // namespace deckstar::test
