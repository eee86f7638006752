#pragma once

#include "platform/core/Component.h"

namespace deckstar {

// Marks a point of the level scene, such as a sub-wave's spawn point.
class EnemyNode : public Component {
    DECKSTAR_COMPONENT(EnemyNode, Component)
};

}  // namespace deckstar
