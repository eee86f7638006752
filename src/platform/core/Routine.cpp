/*
 * Links nested coroutines into a chain and records what a suspended one waits for. Awaiting a
 * Routine sets Child and Parent and passes control into the child; the child's final suspension
 * unlinks it and passes control back. The wait types only write a RoutineWait into the promise,
 * which the scheduler tests later.
 */
#include "platform/core/Routine.h"

#include <exception>

#include "platform/util/Log.h"
#include "platform/core/Engine.h"

namespace deckstar {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    Handle parent = finished.promise().Parent;
    if (parent) {
        // Unlinked before the parent continues, because the scheduler follows Child to find the
        // routine to resume and must not land on a finished one.
        parent.promise().Child = {};
        return parent;
    }
    // A root has no parent, so control returns to whoever called resume.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // Rethrown only to read its message. The exception ends here, so an awaiting parent continues
    // as if the child had returned normally.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    parent.promise().Child = handle_;
    handle_.promise().Parent = parent;
    return handle_;
}

namespace {
const Clock* CurrentClock() {
    Engine* e = Engine::Current();
    return e ? &e->GetClock() : nullptr;
}
bool InRoutinePhase() {
    Engine* e = Engine::Current();
    return e && e->Routines().InRoutinePhase();
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    const Clock* c = CurrentClock();
    h.promise().Wait = {RoutineWait::Kind::GameTime, (c ? c->Now() : 0.0) + Seconds, 0, {}};
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    const Clock* c = CurrentClock();
    h.promise().Wait = {RoutineWait::Kind::RealTime, (c ? c->UnscaledTime() : 0.0) + Seconds, 0, {}};
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    const Clock* c = CurrentClock();
    uint64_t frame = c ? c->FrameCount() : 0;
    // In frame 7, a wait begun before the routine phase is met in frame 7; one begun inside the
    // phase is met in frame 8.
    h.promise().Wait = {RoutineWait::Kind::Frame, 0.0, InRoutinePhase() ? frame + 1 : frame, {}};
}

void NextFrame::await_suspend(Routine::Handle h) const {
    const Clock* c = CurrentClock();
    h.promise().Wait = {RoutineWait::Kind::Frame, 0.0, (c ? c->FrameCount() : 0) + 1, {}};
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    h.promise().Wait = {RoutineWait::Kind::Condition, 0.0, 0, Condition};
}

}  // namespace deckstar
