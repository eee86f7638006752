/*
 * Grows or shrinks a projectile through one helper, Scale, which multiplies sizes by a factor:
 * SizeBonus on activation, its reciprocal on deactivation.
 */
#include "cards/BulletSizeEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/Bullet.h"

namespace deckstar {

DECKSTAR_REGISTER(BulletSizeEffect, DECKSTAR_FIELD(SizeBonus))

void BulletSizeEffect::Scale(Bullet& bullet, float factor) {
    Transform& root = bullet.GetTransform();
    root.SetLocalScale(root.LocalScale() * factor);
    for (ParticleSystem* particles : bullet.GetComponentsInChildren<ParticleSystem>(true)) {
        Transform& t = particles->GetTransform();
        t.SetLocalScale(t.LocalScale() * factor);
    }
    for (LineRenderer* line : bullet.GetComponentsInChildren<LineRenderer>(true)) {
        Transform& t = line->GetTransform();
        Vector3 scale = t.LocalScale();
        scale.x *= factor;
        t.SetLocalScale(scale);
        line->StartWidth *= factor;
    }
}

void BulletSizeEffect::Activate(Bullet& bullet) { Scale(bullet, SizeBonus); }

void BulletSizeEffect::Deactivate(Bullet& bullet) {
    // Zero has no reciprocal, so nothing is divided back in that case. With a SizeBonus of 3, a
    // root scale of 2 becomes 6, and a factor of 1/3 brings it back to 2.
    if (SizeBonus != 0.0f) Scale(bullet, 1.0f / SizeBonus);
}

}  // namespace deckstar
