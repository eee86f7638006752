#pragma once

#include "cards/Ability.h"

namespace deckstar {

// Raises the player's shield again at full power; refused while the shield is up.
class RestoreShield : public Ability {
    DECKSTAR_COMPONENT(RestoreShield, Ability)
public:
    bool Activate() override;
};

}  // namespace deckstar
