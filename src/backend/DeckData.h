#pragma once

#include <string>
#include <vector>

namespace deckstar {

// One saved deck: the identifiers of its cards in deck order.
struct DeckData {
    std::vector<std::string> CardIds;
    bool operator==(const DeckData&) const = default;
};

}  // namespace deckstar
