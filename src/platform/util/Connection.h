#pragma once

#include <cstdint>
#include <memory>

#include "platform/util/EventRegistry.h"

namespace deckstar {

// Identifies one handler added to an event. Disconnecting after the handler or the event is
// gone does nothing.
struct Connection {
    std::uint64_t Id = 0;
    std::weak_ptr<EventRegistry> Source;

    bool Connected() const {
        auto source = Source.lock();
        return source && source->Contains(Id);
    }
    void Disconnect() {
        if (auto source = Source.lock()) source->Remove(Id);
        Source.reset();
    }
    explicit operator bool() const { return Id != 0; }
    bool operator==(const Connection& other) const { return Id == other.Id; }
};

}  // namespace deckstar
