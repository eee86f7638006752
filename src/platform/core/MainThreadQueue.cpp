/*
 * Swaps the pending calls out under the lock and runs them after releasing it, so a running call
 * can post another without deadlocking on the mutex.
 */
#include "platform/core/MainThreadQueue.h"

namespace deckstar {

void MainThreadQueue::Post(std::function<void()> call) {
    if (!call) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(call));
}

void MainThreadQueue::Drain() {
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return;
        draining_.swap(pending_);
    }
    for (auto& call : draining_) call();
    draining_.clear();
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace deckstar
