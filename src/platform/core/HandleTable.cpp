/*
 * Register fills a freed slot, or appends one, and Release empties it for reuse. A handle held
 * past Release fails the generation check even once its slot holds another target.
 */
#include "platform/core/HandleTable.h"

#include <atomic>

namespace deckstar {

namespace {
std::atomic<uint32_t> nextGeneration{1};
}

HandleTable::Handle HandleTable::Register(void* target) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    uint32_t generation = nextGeneration.fetch_add(1, std::memory_order_relaxed);
    // The counter wraps to 0 after 2^32 registrations; 0 is skipped because empty slots and
    // default handles carry it.
    if (generation == 0) generation = nextGeneration.fetch_add(1, std::memory_order_relaxed);
    slots_[index] = {target, generation};
    ++live_;
    return {index + 1, generation};
}

void HandleTable::Release(Handle handle) {
    if (handle.Id == 0 || handle.Id > slots_.size()) return;
    Slot& s = slots_[handle.Id - 1];
    // A second Release of one handle stops here, so its index enters free_ once.
    if (s.Generation != handle.Generation || s.Target == nullptr) return;
    s = {};
    free_.push_back(handle.Id - 1);
    --live_;
}

}  // namespace deckstar
