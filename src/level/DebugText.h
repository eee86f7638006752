#pragma once

#include "platform/core/Component.h"

namespace deckstar {

// A marker for development text in the interface; no behaviour.
class DebugText : public Component {
    DECKSTAR_COMPONENT(DebugText, Component)
};

}  // namespace deckstar
