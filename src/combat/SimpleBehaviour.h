#pragma once

#include "combat/EnemyBehaviour.h"

namespace deckstar {

// The plain enemy behaviour: Activate does nothing.
class SimpleBehaviour : public EnemyBehaviour {
    DECKSTAR_COMPONENT(SimpleBehaviour, EnemyBehaviour)

    void Activate() override {}
};

}  // namespace deckstar
