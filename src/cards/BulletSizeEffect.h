#pragma once

#include "weapons/BulletEffect.h"

namespace deckstar {

// Scales a projectile, its particle systems and its line renderers (their x scale and start
// width) by SizeBonus; deactivating divides them back.
class BulletSizeEffect : public BulletEffect {
    DECKSTAR_COMPONENT(BulletSizeEffect, BulletEffect)
public:
    float SizeBonus = 3.0f;

    void Activate(Bullet& bullet) override;
    void Deactivate(Bullet& bullet) override;

private:
    void Scale(Bullet& bullet, float factor);
};

}  // namespace deckstar
