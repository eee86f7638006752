#pragma once

#include "cards/Ability.h"
#include "platform/core/TemplateRef.h"

namespace deckstar {

// Three homing missiles from the left, right and front launch points, joined in a new cluster
// so that after their release they chase different enemies.
class HomingTripleShot : public Ability {
    DECKSTAR_COMPONENT(HomingTripleShot, Ability)
public:
    TemplateRef BulletType;

    bool Activate() override;
};

}  // namespace deckstar
