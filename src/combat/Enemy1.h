#pragma once

#include "combat/Enemy.h"

namespace deckstar {

// The kind every enemy template carries as its main component; sub-waves look up this kind.
class Enemy1 : public Enemy {
    DECKSTAR_COMPONENT(Enemy1, Enemy)
};

}  // namespace deckstar
