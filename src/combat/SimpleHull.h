#pragma once

#include "combat/Hull.h"

namespace deckstar {

// The hull kind ship and enemy templates carry; the player's ship looks up this exact kind.
class SimpleHull : public Hull {
    DECKSTAR_COMPONENT(SimpleHull, Hull)
};

}  // namespace deckstar
