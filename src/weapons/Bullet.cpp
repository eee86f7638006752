/*
 * Gives projectiles their shared behaviour: placement, launch particles, durability and the
 * hand-over of contacts to the damage resolvers. Start copies Durability into CurrentDurability,
 * so IncreaseDurability affects the working value only when called before Start.
 */
#include "weapons/Bullet.h"

#include "combat/Unit.h"
#include "platform/audio/AudioClipField.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Collision.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/DamageResolvers.h"

namespace deckstar {

DECKSTAR_REGISTER(Bullet, DECKSTAR_FIELD(Power), DECKSTAR_FIELD(ImpactEffect), DECKSTAR_FIELD(Durability),
                  DECKSTAR_FIELD(CurrentDurability), DECKSTAR_FIELD(ExplosionSounds))
DECKSTAR_ENUM(Bullet::ImpactStatus, Full, Damaged, Failed)

void Bullet::Start() { CurrentDurability = Durability; }

// The direction is unused here; movement is left to derived classes.
void Bullet::Fire(Vector3) {
    for (ParticleSystem* particles : GetComponentsInChildren<ParticleSystem>()) particles->Play();
}

// From durability 3, an impact of power 2 leaves 1 and returns Damaged; a second leaves -1 and
// returns Failed. Full is never returned here.
Bullet::ImpactStatus Bullet::TakeImpact(DamageImpact impact) {
    CurrentDurability -= impact.power;
    return CurrentDurability <= 0 ? ImpactStatus::Failed : ImpactStatus::Damaged;
}

// Both values are read before either is written, because spawnPoint may be this projectile's own
// transform, as when HomingBullet launches itself.
void Bullet::Spawn(const Transform& spawnPoint) {
    Vector3 position = spawnPoint.Position();
    Quaternion rotation = spawnPoint.Rotation();
    GetTransform().SetPosition(position);
    GetTransform().SetRotation(rotation);
}

// Resolvers run once per contact point, so a collision with two contacts is resolved twice.
void Bullet::OnCollisionEnter(const Collision& collision) {
    if (!collision.Other) return;
    for (const ContactPoint& contact : collision.Contacts) {
        ImpactPoint impact{contact.Point, contact.Normal};
        if (Unit* unit = collision.Other->GetComponentInParent<Unit>())
            if (UnitHitResolver* resolver = UnitHitResolver::Find()) resolver->ResolveBulletDamage(*this, *unit, impact);
        if (Bullet* other = collision.Other->GetComponentInParent<Bullet>())
            if (BulletHitResolver* resolver = BulletHitResolver::Find())
                resolver->ResolveBulletDamage(*this, *other, impact);
    }
}

}  // namespace deckstar
