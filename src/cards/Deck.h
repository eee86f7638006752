#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TemplateRef.h"

namespace deckstar {

// A deck: catalogue cards (templates) in deck order.
class Deck : public Component {
    DECKSTAR_COMPONENT(Deck, Component)
public:
    std::vector<TemplateRef> Cards;
};

}  // namespace deckstar
