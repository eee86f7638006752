/*
 * Holds no logic; registers the deck type with its card list.
 */
#include "cards/Deck.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(Deck, DECKSTAR_FIELD(Cards))

}  // namespace deckstar
