/*
 * Passes a component's requests to the current engine: enabling goes to the lifecycle, and
 * routines and delayed calls go to schedulers that take the component as owner. Without a current
 * engine nothing is scheduled.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PoolAllocator.h"

namespace deckstar {

void* Component::operator new(std::size_t size) { return PoolAllocator::New(PoolAllocator::Components(), size); }

void Component::operator delete(void* block, std::size_t size) noexcept {
    PoolAllocator::Delete(PoolAllocator::Components(), block, size);
}

Component::~Component() {
    if (handles_) handles_->Release(handle_);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is kept for later, but Refresh reads the object and so needs one.
    if (!gameObject_) return;
    if (Engine* e = Engine::Current()) e->Lifecycle().Refresh(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Engine* e = Engine::Current();
    // Shutdown sets destroyed_ before it calls OnDestroy, so a routine started from that hook is
    // refused with an empty handle.
    if (!e || destroyed_) return {};
    scheduledRoutine_ = true;
    return e->Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (Engine* e = Engine::Current()) e->Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (Engine* e = Engine::Current()) e->Routines().StopAll(this);
}

void Component::Invoke(std::function<void()> fn, float delaySeconds) {
    Engine* e = Engine::Current();
    if (!e || destroyed_) return;
    scheduledInvoke_ = true;
    // Due on the scaled game clock, so a time scale of 0 holds the call back. Negative delays
    // count as 0.
    e->Invokes().Schedule(this, std::move(fn), e->GetClock().Now() + std::max(0.0f, delaySeconds));
}

void Component::CancelInvokes() {
    if (Engine* e = Engine::Current()) e->Invokes().Cancel(this);
}

}  // namespace deckstar
