/*
 * Settles contact between two projectiles. Each takes the other's power, and whichever fails is
 * destroyed with its effect and a random explosion sound. The two outcomes are checked separately,
 * so one contact can destroy both, one or neither.
 */
#include "combat/EnemyDamageResolver.h"

#include "combat/PlayerDamageResolver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "weapons/Bullet.h"
#include "weapons/GunSound.h"
#include "combat/Enemy.h"
#include "weapons/HomingBullet.h"

namespace deckstar {

DECKSTAR_REGISTER(EnemyDamageResolver)

void EnemyDamageResolver::ResolveBulletDamage(Bullet& bullet, Bullet& other, const ImpactPoint& contact) {
    // Returning before any TakeImpact leaves both projectiles unchanged.
    if (dynamic_cast<HomingBullet*>(&other)) return;
    const Bullet::ImpactStatus a = bullet.TakeImpact(DamageImpact{other.Power});
    const Bullet::ImpactStatus b = other.TakeImpact(DamageImpact{bullet.Power});
    if (a == Bullet::ImpactStatus::Failed) {
        Destroy(bullet.GetGameObject());
        PlayerDamageResolver::SpawnEffect(bullet.ImpactEffect, bullet.GetTransform().Position());
        // Played on the resolver's object, since the projectile's own is already being destroyed.
        GunSound::PlayRandom(*GetGameObject(), bullet.ExplosionSounds, 1.0f);
    }
    if (b == Bullet::ImpactStatus::Failed) {
        GunSound::PlayRandom(*GetGameObject(), other.ExplosionSounds, 1.0f);
        PlayerDamageResolver::SpawnEffect(other.ImpactEffect, contact.point);
        Destroy(other.GetGameObject());
    }
}

}  // namespace deckstar
