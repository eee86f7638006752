#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

namespace deckstar {

// What a suspended routine waits for; checked by the engine in the routine phase of each frame.
struct RoutineWait {
    enum class Kind { None, GameTime, RealTime, Frame, Condition };
    Kind WaitKind = Kind::None;
    double Until = 0.0;         // GameTime / RealTime
    uint64_t FrameNumber = 0;   // Frame: resume in the routine phase of this frame or later
    std::function<bool()> Condition;
};

// A C++20 coroutine run by the engine for a component (Component::StartRoutine). It runs at
// once up to its first co_await, then continues in the frame's routine phase when what it waits
// for has happened. Awaiting another Routine runs that one to its end first.
// A routine that is a lambda must not capture: the lambda object dies before the routine does.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineWait Wait;
        Handle Child;    // nested routine being awaited
        Handle Parent;   // routine awaiting this one
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Nested use: `co_await OtherRoutine();`
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    // Hands the coroutine frame to the caller (the scheduler).
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Identifies a started routine for StopRoutine; empty when the routine ended at once.
struct RoutineHandle {
    uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Waits this many seconds of game time (stands still while the time scale is 0).
struct WaitForSeconds {
    double Seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits this many seconds of real time, regardless of the time scale.
struct WaitForSecondsRealtime {
    double Seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the routine phase of this frame (or the next one when already in that phase).
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes once the condition holds (checked once per frame; no wait when it already holds).
struct WaitUntil {
    std::function<bool()> Condition;
    bool await_ready() const { return !Condition || Condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace deckstar
