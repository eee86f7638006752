#pragma once

#include "platform/core/Component.h"
#include "platform/util/Event.h"

namespace deckstar {

// What a card plays: a component on the card's object. Activate says whether it took effect;
// Deactivate reports that it has ended.
class Ability : public Component {
    DECKSTAR_COMPONENT(Ability, Component)
public:
    Event<> OnDeactivated;

    virtual bool Activate();
    virtual void Deactivate();
};

}  // namespace deckstar
