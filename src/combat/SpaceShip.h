#pragma once

#include "combat/Unit.h"

namespace deckstar {

// A unit that is a ship (the player's); no data of its own.
class SpaceShip : public Unit {
    DECKSTAR_COMPONENT(SpaceShip, Unit)
};

}  // namespace deckstar
