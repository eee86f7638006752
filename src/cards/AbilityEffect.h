#pragma once

#include "platform/core/Component.h"

namespace deckstar {

// Base of the effects a lasting ability applies. Activate/Deactivate list and unlist the
// effect with the level's AbilityEffectsManager. A card whose object carries one is shown in
// the active-effects column while its ability lasts.
class AbilityEffect : public Component {
    DECKSTAR_COMPONENT(AbilityEffect, Component)
public:
    void Activate();
    void Deactivate();
};

}  // namespace deckstar
