/*
 * Keeps delayed calls in an unsorted list. Each Run collects the indices of the due ones, sorts
 * those indices and invokes the calls through them. Finished entries are only flagged during the
 * pass and erased after it, so the indices in due_ stay valid while calls schedule or cancel
 * others.
 */
#include "platform/core/InvokeScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"

namespace deckstar {

void InvokeScheduler::Schedule(Component* owner, std::function<void()> call, double dueTime) {
    if (!call) return;
    // The raw address beside the reference lets Cancel match an owner without resolving it.
    entries_.push_back({Ref<Component>(owner), owner, dueTime, nextSequence_++, std::move(call), false});
}

void InvokeScheduler::Cancel(const Component* owner) {
    // While running, entries are only marked: Run walks them by index.
    for (auto& e : entries_)
        if (e.OwnerAddress == owner) e.Finished = true;
    if (!running_) std::erase_if(entries_, [](const Entry& e) { return e.Finished; });
}

void InvokeScheduler::Run(double now) {
    const uint64_t startSequence = nextSequence_;
    due_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!e.Finished && e.Due <= now && e.Sequence < startSequence) due_.push_back(i);
    }
    if (due_.empty()) return;
    running_ = true;
    std::sort(due_.begin(), due_.end(), [this](size_t a, size_t b) {
        const Entry& x = entries_[a];
        const Entry& y = entries_[b];
        // Calls due at 2.0 with sequences 7 and 4 run as 4, 7: ties keep the order of scheduling.
        return x.Due != y.Due ? x.Due < y.Due : x.Sequence < y.Sequence;
    });
    for (size_t index : due_) {
        // Re-read by index each time: calls may schedule more and grow the vector.
        if (entries_[index].Finished) continue;
        entries_[index].Finished = true;
        if (!entries_[index].Owner) continue;
        // Moved to a local because the call may grow entries_, which would relocate the function
        // object while it runs.
        std::function<void()> call = std::move(entries_[index].Call);
        call();
    }
    running_ = false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.Finished; }),
                   entries_.end());
}

}  // namespace deckstar
