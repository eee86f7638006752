#pragma once

#include "cards/Ability.h"
#include "platform/core/TemplateRef.h"

namespace deckstar {

// Fires one missile made from BulletType through the card's missile deployer, from the front
// launch point.
class Missile : public Ability {
    DECKSTAR_COMPONENT(Missile, Ability)
public:
    TemplateRef BulletType;

    bool Activate() override;
};

}  // namespace deckstar
