#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Routine.h"

namespace deckstar {

class Clock;
class Component;

// Runs the routines of one engine. Each routine belongs to a component and is destroyed with it.
// A routine is never destroyed while it runs: stopping it from inside marks it, and the frame
// is freed once it has suspended.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler() { Clear(); }
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    // The routine phase of the frame: resumes every routine whose wait is over.
    void Run();
    void Clear();
    size_t Count() const;
    bool InRoutinePhase() const { return inPhase_; }
    const Clock& GetClock() const { return clock_; }

private:
    struct Entry {
        uint64_t Id;
        const Component* Owner;
        Routine::Handle Root;
        bool Running;
        bool Stopped;
    };
    bool Ready(const RoutineWait& wait) const;
    // Resumes the innermost routine of the entry at index; returns false once it finished.
    void Resume(size_t index);
    void Finish(Entry& e);
    void Sweep();

    const Clock& clock_;
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    bool inPhase_ = false;
    bool dirty_ = false;
};

}  // namespace deckstar
