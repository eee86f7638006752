#pragma once

#include "cards/DurationAbility.h"
#include "platform/core/Ref.h"

namespace deckstar {

class DeflectBulletEffect;

// For Duration seconds enemy projectiles striking the raised shield are deflected and turned
// into the player's (its DeflectBulletEffect is listed with the level's effects register).
class DeflectBullet : public DurationAbility {
    DECKSTAR_COMPONENT(DeflectBullet, DurationAbility)
public:
    bool Activate() override;
    void Deactivate() override;
    void Start() override;

private:
    Ref<DeflectBulletEffect> effect_;
};

}  // namespace deckstar
