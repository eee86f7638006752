/*
 * Hands out handler ids from one atomic counter, starting at 1 because 0 marks an empty
 * Connection.
 */
#include "platform/util/EventRegistry.h"

#include <atomic>

namespace deckstar {

std::uint64_t EventRegistry::NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace deckstar
