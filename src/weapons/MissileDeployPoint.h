#pragma once

#include "platform/core/Component.h"
#include "weapons/MissileDeployer.h"

namespace deckstar {

// Marks one launch point on the player's ship.
class MissileDeployPoint : public Component {
    DECKSTAR_COMPONENT(MissileDeployPoint, Component)

    MissileDeployer::DeployLocation Location = MissileDeployer::DeployLocation::Front;
};

}  // namespace deckstar
