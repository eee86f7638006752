#pragma once

#include "cards/AbilityEffect.h"

namespace deckstar {

// Marks a card that spawns a turret, so its play shows in the active-effects column.
class TurretAbility : public AbilityEffect {
    DECKSTAR_COMPONENT(TurretAbility, AbilityEffect)
};

}  // namespace deckstar
