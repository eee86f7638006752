#pragma once

#include "platform/core/Component.h"

namespace deckstar {

// A marker with no behaviour.
class SpawnArea : public Component {
    DECKSTAR_COMPONENT(SpawnArea, Component)
};

}  // namespace deckstar
