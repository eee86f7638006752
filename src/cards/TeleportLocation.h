#pragma once

#include "platform/core/Component.h"

namespace deckstar {

// Marks a place of the level the player's ship may teleport to.
class TeleportLocation : public Component {
    DECKSTAR_COMPONENT(TeleportLocation, Component)
};

}  // namespace deckstar
