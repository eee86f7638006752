#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace deckstar {

class Enemy;
class HomingBullet;

// The homing missiles launched together; they share out the three nearest visible enemies.
class HomingCluster : public Component {
    DECKSTAR_COMPONENT(HomingCluster, Component)

    std::vector<Ref<HomingBullet>> Bullets;

    // The nearest of the three enemies closest to the player's ship that is on screen and
    // chased by no missile of the cluster; nullptr when there is none.
    deckstar::Enemy* SelectTarget() const;
};

}  // namespace deckstar
