#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/util/ValueTween.h"

namespace deckstar {

class GameObject;

// Glides freshly made missiles from the player's ship to its launch points over one second and
// releases all of them together as soon as the oldest has arrived.
class MissileDeployer : public Component {
    DECKSTAR_COMPONENT(MissileDeployer, Component)

    enum class DeployLocation { Left = 1, Right = 2, Front = 3 };

    struct DeployHelper {
        Ref<GameObject> missile;
        DeployLocation location = DeployLocation::Front;
        ValueTween<Vector3> tween;
    };

    std::vector<DeployHelper> deploys;

    void Deploy(GameObject* missile, DeployLocation location);
    void Update() override;
    void ActivateMissiles();

private:
    static void SetBehaviour(GameObject& missile, bool on);
};

}  // namespace deckstar
