#pragma once

#include <cstdint>

namespace deckstar {

// What a Connection needs from the event it came from: every Event<Args...> keeps its
// handlers in one of these, shared with its connections so they can outlive it safely.
class EventRegistry {
public:
    virtual ~EventRegistry() = default;
    virtual bool Remove(std::uint64_t id) = 0;
    virtual bool Contains(std::uint64_t id) const = 0;

    // Ids are unique across all events, so a connection never removes another event's handler.
    static std::uint64_t NextId();
};

}  // namespace deckstar
