#pragma once

#include "platform/core/Component.h"

namespace deckstar {

// Marks an object as something that can be hit; its hull and shield live on it or below it.
class Unit : public Component {
    DECKSTAR_COMPONENT(Unit, Component)
};

}  // namespace deckstar
