/*
 * Keeps a list of started routines and resumes those whose wait is over. Start runs a routine at
 * once up to its first suspension; Run later tests the wait of the innermost routine of each chain
 * and resumes that one. A finished or stopped entry gives up its coroutine frame but keeps its
 * place until Sweep erases it at the end of Run, so indexes stay valid while routines start or
 * stop others.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Clock.h"

namespace deckstar {

namespace {
Routine::Handle Innermost(Routine::Handle h) {
    while (h.promise().Child) h = h.promise().Child;
    return h;
}
}  // namespace

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle root = routine.Release();
    if (!root) return {};
    uint64_t id = nextId_++;
    entries_.push_back({id, owner, root, false, false});
    Resume(entries_.size() - 1);
    // Looked up by id because the routine may have started others meanwhile and moved the vector.
    // An entry whose frame is already gone yields the empty handle.
    for (const Entry& e : entries_)
        if (e.Id == id) return e.Root ? RoutineHandle{id} : RoutineHandle{};
    return {};
}

void RoutineScheduler::Resume(size_t index) {
    Routine::Handle root = entries_[index].Root;
    entries_[index].Running = true;
    Innermost(root).resume();
    // The vector may have grown meanwhile: find the entry again by position (never erased here).
    Entry& e = entries_[index];
    e.Running = false;
    // Only the root decides: a nested routine that ends hands control to its parent within the
    // same resume. Stopped is set here if the routine was stopped while it ran.
    if (root.done() || e.Stopped) Finish(e);
}

void RoutineScheduler::Finish(Entry& e) {
    if (e.Root) e.Root.destroy();
    e.Root = {};
    e.Stopped = true;
    dirty_ = true;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (Entry& e : entries_) {
        if (e.Id != handle.Id || e.Stopped) continue;
        e.Stopped = true;
        dirty_ = true;
        // A frame must not be destroyed while it executes, so a running routine is only marked and
        // Resume finishes it after it suspends.
        if (!e.Running) Finish(e);
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (Entry& e : entries_) {
        if (e.Owner != owner || e.Stopped) continue;
        e.Stopped = true;
        dirty_ = true;
        if (!e.Running) Finish(e);
    }
}

bool RoutineScheduler::Ready(const RoutineWait& wait) const {
    switch (wait.WaitKind) {
        case RoutineWait::Kind::None: return true;
        case RoutineWait::Kind::GameTime: return clock_.Now() >= wait.Until;
        case RoutineWait::Kind::RealTime: return clock_.UnscaledTime() >= wait.Until;
        case RoutineWait::Kind::Frame: return clock_.FrameCount() >= wait.FrameNumber;
        case RoutineWait::Kind::Condition: return !wait.Condition || wait.Condition();
    }
    return true;
}

void RoutineScheduler::Run() {
    inPhase_ = true;
    // Routines started during this pass get an index of n or more. They have already run to their
    // first wait and are first tested in the next Run.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].Stopped || !entries_[i].Root) continue;
        Routine::Handle leaf = Innermost(entries_[i].Root);
        // Copy the wait: the condition may start or stop routines.
        if (!Ready(leaf.promise().Wait)) continue;
        if (entries_[i].Stopped) continue;
        leaf.promise().Wait = {};
        Resume(i);
    }
    inPhase_ = false;
    Sweep();
}

void RoutineScheduler::Sweep() {
    if (!dirty_) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.Stopped && !e.Running && !e.Root; }),
                   entries_.end());
    dirty_ = false;
}

void RoutineScheduler::Clear() {
    for (Entry& e : entries_)
        if (e.Root && !e.Running) {
            e.Root.destroy();
            e.Root = {};
        }
    entries_.clear();
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (const Entry& e : entries_)
        if (!e.Stopped) ++n;
    return n;
}

}  // namespace deckstar
