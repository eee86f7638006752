#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Ref.h"

namespace deckstar {

class Component;

// Calls scheduled by components for a game time. Calls are run in due order; a call made due
// by another call in the same pass waits for the next frame. Dead owners' calls are dropped.
class InvokeScheduler {
public:
    void Schedule(Component* owner, std::function<void()> call, double dueTime);
    void Cancel(const Component* owner);
    void Run(double now);
    size_t Count() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        Ref<Component> Owner;
        const Component* OwnerAddress;
        double Due;
        uint64_t Sequence;
        std::function<void()> Call;
        bool Finished;
    };
    std::vector<Entry> entries_;
    std::vector<size_t> due_;
    uint64_t nextSequence_ = 0;
    bool running_ = false;
};

}  // namespace deckstar
