#pragma once

#include "platform/core/Component.h"

namespace deckstar {

// Marks a projectile as a missile; no behaviour of its own.
class MissileBullet : public Component {
    DECKSTAR_COMPONENT(MissileBullet, Component)
};

}  // namespace deckstar
