#pragma once

#include "cards/Ability.h"
#include "platform/core/TemplateRef.h"

namespace deckstar {

// Fires one homing missile from the front launch point at the enemy nearest to the ship; a
// missile without a target looks for one after its release.
class HomingShot : public Ability {
    DECKSTAR_COMPONENT(HomingShot, Ability)
public:
    TemplateRef BulletType;

    bool Activate() override;
};

}  // namespace deckstar
