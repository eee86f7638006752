#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace deckstar {

// Slots for weak handles: a handle is a slot index plus the generation the slot had when the
// target registered. Releasing a slot bumps nothing in place; every registration takes a fresh
// generation from a process-wide counter, so a handle from an earlier engine never matches.
class HandleTable {
public:
    struct Handle {
        uint32_t Id = 0;          // slot index + 1; 0 is "none"
        uint32_t Generation = 0;
    };

    Handle Register(void* target);
    void Release(Handle handle);
    void* Resolve(uint32_t id, uint32_t generation) const {
        if (id == 0 || id > slots_.size()) return nullptr;
        const Slot& s = slots_[id - 1];
        return s.Generation == generation ? s.Target : nullptr;
    }
    size_t LiveCount() const { return live_; }

    // Resolves against the current engine's table (nullptr without an engine).
    static void* ResolveCurrent(uint32_t id, uint32_t generation) {
        return current_ ? current_->Resolve(id, generation) : nullptr;
    }
    // Asks for the memory of handle id in the current table without waiting for it.
    static void PrefetchCurrent(uint32_t id) {
        if (current_ && id != 0 && id <= current_->slots_.size()) __builtin_prefetch(&current_->slots_[id - 1]);
    }
    // Engine-internal: the table of the engine that became current (nullptr for none).
    static void SetCurrent(HandleTable* table) { current_ = table; }

private:
    struct Slot {
        void* Target = nullptr;
        uint32_t Generation = 0;
    };
    static inline HandleTable* current_ = nullptr;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};

}  // namespace deckstar
