#pragma once

#include <string>

#include "combat/SpaceShip.h"

namespace deckstar {

class SimpleHull;
class Shield;

// The player's ship. Its hull and shield are found on it or below it, inactive ones included.
class PlayerShip : public SpaceShip {
    DECKSTAR_COMPONENT(PlayerShip, SpaceShip)
public:
    // Shown by the hangar; filled in from the ship catalogue "ShipData".
    std::string Title;
    std::string Description;

    deckstar::SimpleHull* Hull() const;
    deckstar::Shield* Shield() const;
    const std::string& Id() const;
};

}  // namespace deckstar
