/*
 * Works out what a projectile's contact does to a unit. Lasting ability effects may take the
 * contact over; otherwise the shield and then the hull receive the projectile's power. Reaching
 * the end of ResolveBulletDamage destroys the unit, so every outcome that spares it returns
 * earlier. Repairs take a separate, shorter path that touches only the hull.
 */
#include "combat/PlayerDamageResolver.h"

#include "cards/AbilityEffectsManager.h"
#include "cards/CollisionEffect.h"
#include "combat/BulletManager.h"
#include "combat/HitTally.h"
#include "combat/Hull.h"
#include "combat/PlayerShip.h"
#include "combat/Shield.h"
#include "combat/ShieldHit.h"
#include "combat/Unit.h"
#include "level/DebugManager.h"
#include "level/LevelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/util/Log.h"
#include "weapons/Bullet.h"
#include "weapons/GunSound.h"

namespace deckstar {

DECKSTAR_REGISTER(PlayerDamageResolver)

namespace {

// Sounds outlive the objects that make them, so they play on the resolver's own object.
void PlayClip(GameObject& on, const std::shared_ptr<const AudioClip>& clip) {
    if (!clip) return;
    AudioSource& source = AudioSource::Of(on);
    source.Pitch = 1.0f;  // a gun sound on the same source may have left a random pitch
    source.PlayOneShot(clip, 1.0f);
}

}  // namespace

GameObject* PlayerDamageResolver::SpawnEffect(const TemplateRef& effect, const Vector3& position) {
    const GameObject* original = effect.Get();
    if (!original) return nullptr;
    BulletManager* manager = BulletManager::Find();
    GameObject* copy = Instantiate(*original, manager ? manager->BulletParent() : nullptr);
    copy->GetTransform().SetPosition(position);
    copy->GetTransform().SetRotation(Quaternion::Identity());
    // Switched on explicitly, so that a template kept inactive still gives an active copy.
    copy->SetActive(true);
    return copy;
}

void PlayerDamageResolver::ResolveBulletDamage(Bullet& bullet, Unit& unit, const ImpactPoint& contact) {
    // Collision effects of lasting abilities (a deflecting shield) get the first say, in activation order.
    if (AbilityEffectsManager* effects = AbilityEffectsManager::Find())
        for (CollisionEffect* effect : effects->GetActiveEffects<CollisionEffect>())
            if (effect->ApplyEffect(bullet, unit, contact)) return;
    // Only a projectile with an impact effect is used up here. Its Power is still read below,
    // which relies on Destroy removing the object later and not at once.
    if (bullet.ImpactEffect) {
        SpawnEffect(bullet.ImpactEffect, bullet.GetTransform().Position());
        Destroy(bullet.GetGameObject());
        GunSound::PlayRandom(*GetGameObject(), bullet.ExplosionSounds, 1.0f);
    }
    const DamageImpact power{bullet.Power};
    Shield* shield = unit.GetComponentInChildren<Shield>();
    Hull* hull = unit.GetComponentInChildren<Hull>();
    const bool isPlayer = unit.GetComponent<PlayerShip>() != nullptr;

    bool dies = false;
    if (shield && shield->IsUp()) {
        Shield::ImpactStatus status = shield->TakeImpact(power);
        // The tally receives the hit's full power, even when the shield had less than that left.
        HitTally::RecordShieldHit(HitTally::TargetOf(unit), power.power);
        if (status == Shield::ImpactStatus::Up) {
            if (const GameObject* hitEffect = shield->HitEffect.Get()) {
                // Made as a child of the shield, so the ripple moves along with it.
                GameObject* ripple = Instantiate(*hitEffect, &shield->GetTransform());
                ripple->SetActive(true);
                if (ShieldHit* hit = ripple->GetComponent<ShieldHit>()) hit->Activate(contact);
            }
            return;
        }
        // With no hull behind it the shield was the unit's whole protection, so its breaking kills
        // the unit.
        if (hull) return;  // the breaking hit is absorbed whole
        dies = true;
    }
    // When dies is set there is no hull, and skipping this block also avoids the missing-hull
    // warning.
    if (!dies) {
#if DECKSTAR_DEVELOPMENT
        // Tested after the shield stage, so the shield still loses power in this mode.
        if (isPlayer)
            if (DebugManager* debug = DebugManager::Instance(); debug && debug->GodMode) return;
#endif
        if (!hull) {
            // Not a way out: a unit with neither a raised shield nor a hull goes on to the Destroy
            // below.
            Log::Warning("Unit missing hull: " + unit.GetGameObject()->Name());
        } else {
            // The unit can still be touched between its Destroy and its removal. Without this
            // check such a contact would fail the level, spawn the effect and play the explosion a
            // second time.
            if (hull->CurrentDurability() < 1) return;  // already dying from an earlier contact
            const bool failed = hull->TakeImpact(power) == Hull::ImpactStatus::Failed;
            HitTally::RecordHullHit(HitTally::TargetOf(unit), power.power, failed);
            if (!failed) return;
            if (isPlayer) LevelManager::Instance()->FailLevel();
            SpawnEffect(hull->DestroyEffect, unit.GetTransform().Position());
            PlayClip(*GetGameObject(), hull->ExplosionSound);
        }
    }
    Destroy(unit.GetGameObject());
}

void PlayerDamageResolver::ResolveRepair(Bullet& bullet, Unit& unit, const ImpactPoint&) {
    Hull* hull = unit.GetComponentInChildren<Hull>();
    // Hull::Repair has no check of its own and would lift an empty hull above zero, although its
    // unit is already being destroyed.
    if (hull && hull->CurrentDurability() > 0) hull->Repair(DamageImpact{bullet.Power});
}

}  // namespace deckstar
