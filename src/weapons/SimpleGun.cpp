/*
 * Times a gun's shots and turns each due shot into a flying projectile. The per-frame step aims an
 * enemy gun, then checks the cooldown and the visible bounds before calling the virtual Fire. Fire
 * launches along the gun's forward direction, so aiming has to come first. Fire also stamps
 * lastFireTime, which the step then adjusts to keep the rhythm.
 */
#include "weapons/SimpleGun.h"

#include "combat/ParticleAutoDestroy.h"
#include "combat/PlayerShip.h"
#include "weapons/SceneLookup.h"
#include "level/DebugManager.h"
#include "platform/audio/AudioClipField.h"
#include "platform/core/Layers.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/util/Log.h"
#include "platform/util/Random.h"
#include "weapons/Bullet.h"
#include "weapons/BulletArea.h"
#include "weapons/BulletEffect.h"
#include "weapons/GunSound.h"
#include "weapons/ShotTally.h"

namespace deckstar {

DECKSTAR_REGISTER(SimpleGun, DECKSTAR_FIELD(Bullet), DECKSTAR_FIELD(FireCooldown), DECKSTAR_FIELD(lastFireTime),
                  DECKSTAR_FIELD(AimAtPlayer), DECKSTAR_FIELD(AimNoiseAngle), DECKSTAR_FIELD(MuzzleFlash),
                  DECKSTAR_FIELD(FireClips))

void SimpleGun::MultiplyFireRate(float multiplier) { FireCooldown /= multiplier; }

void SimpleGun::Update() { SimpleGunStep(); }

bool SimpleGun::OnEnemyLayer() const {
    int enemy = Layers::NameToLayer("Enemy");
    return enemy >= 0 && GetGameObject()->Layer() == enemy;
}

void SimpleGun::SimpleGunStep() {
#if DECKSTAR_DEVELOPMENT
    if (DebugManager* debug = FindLevelObject<DebugManager>())
        if (debug->DisablePlayerGuns && GetComponentInParent<PlayerShip>(true)) return;
#endif
    if (OnEnemyLayer() && AimAtPlayer) TargetPlayer();
    float now = Time::Now();
    if (now - lastFireTime < FireCooldown) return;
    // Leaving here does not touch lastFireTime, so a gun that comes due out of view fires on its
    // first frame back in bounds.
    if (BulletArea* area = BulletArea::Find())
        if (!area->InVisualBounds(GetTransform().Position())) return;
    // Taken before Fire overwrites lastFireTime. With a cooldown of 1 and a last shot at 10,
    // firing at 11.3 stores 11, so the next shot is due at 12; firing at 12.5 keeps 12.5.
    float due = lastFireTime + FireCooldown;
    Fire();
    // Less than one cooldown late keeps the planned rhythm; after a longer pause it restarts.
    if (lastFireTime - due < FireCooldown) lastFireTime = due;
}

void SimpleGun::TargetPlayer() {
    PlayerShip* ship = FindLevelObject<PlayerShip>();
    if (!ship) return;
    Vector3 direction = ship->GetTransform().Position() - GetTransform().Position();
    direction.y = 0.0f;
    // A ship straight above or below leaves no horizontal direction to look along, so the gun
    // keeps its heading.
    if (direction.SqrMagnitude() <= 0.0f) return;
    direction.Normalize();
    float r = Random::Value();
    GetTransform().SetRotation(Quaternion::LookRotation(direction, Vector3::Up()));
    // Centres the noise on the aim: with AimNoiseAngle 10, an r of 0.5 adds nothing and an r of
    // 0.2 turns by -3 degrees.
    GetTransform().Rotate(Vector3::Up(), r * AimNoiseAngle - AimNoiseAngle / 2.0f, Space::World);
}

void SimpleGun::Fire() {
    if (const GameObject* flash = MuzzleFlash.Get()) {
        // The copy removes itself once its particle system's main duration is over.
        GameObject* copy = Instantiate(*flash, &GetTransform());
        copy->AddComponent<ParticleAutoDestroy>();
        copy->SetActive(true);
    }
    GunSound::PlayRandom(*GetGameObject(), FireClips);
    // Stamped before spawning, so a shot that fails for want of a template still uses up its
    // cooldown.
    lastFireTime = Time::Now();
    if (deckstar::Bullet* bullet = SpawnBullet()) Launch(*bullet, GetTransform().Forward());
}

deckstar::Bullet* SimpleGun::SpawnBullet() {
    const GameObject* prototype = Bullet.Get();
    if (!prototype) {
        Log::Error("Gun " + GetGameObject()->Name() + " has no projectile template");
        return nullptr;
    }
    GameObject* copy = Instantiate(*prototype);
    deckstar::Bullet* bullet = copy->GetComponent<deckstar::Bullet>();
    if (!bullet) {
        Log::Error("Projectile template " + Bullet.Path() + " carries no Bullet");
        Destroy(copy);
        return nullptr;
    }
    copy->SetLayer(GetGameObject()->Layer());
    // Effects act before Launch places and fires the projectile; handles that no longer resolve
    // are skipped.
    for (const Ref<BulletEffect>& effect : BulletEffects)
        if (BulletEffect* e = effect.Get()) e->Activate(*bullet);
    return bullet;
}

void SimpleGun::Launch(deckstar::Bullet& bullet, const Vector3& direction) {
    Transform& t = bullet.GetTransform();
    t.SetPosition(GetTransform().Position());
    bullet.Fire(direction);
    ShotTally::Record(GetType().Name());
    if (BulletArea* area = BulletArea::Find())
        if (Transform* parent = area->BulletParent()) t.SetParent(parent, true);
}

}  // namespace deckstar
