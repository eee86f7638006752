#pragma once

#include "combat/PlayerShip.h"

namespace deckstar {

// The ship kind the ship templates carry; nothing added to PlayerShip.
class SimplePlayerShip : public PlayerShip {
    DECKSTAR_COMPONENT(SimplePlayerShip, PlayerShip)
};

}  // namespace deckstar
