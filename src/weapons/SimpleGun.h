#pragma once

#include <memory>
#include <vector>

#include "platform/core/TemplateRef.h"
#include "weapons/Weapon.h"

namespace deckstar {

class AudioClip;
class Bullet;

// One projectile per shot on a fixed cooldown, kept on its planned rhythm; guns outside the
// visible area start no shot, and enemy guns turn towards the player's ship first.
class SimpleGun : public Weapon {
    DECKSTAR_COMPONENT(SimpleGun, Weapon)

    TemplateRef Bullet;
    float FireCooldown = 1.0f;
    float lastFireTime = 0.0f;
    bool AimAtPlayer = true;
    float AimNoiseAngle = 10.0f;
    TemplateRef MuzzleFlash;
    std::vector<std::shared_ptr<const AudioClip>> FireClips;

    void MultiplyFireRate(float multiplier) override;
    void Update() override;
    virtual void Fire();

    // A new projectile from the template, on this gun's layer, effects applied; not yet placed,
    // fired or started.
    deckstar::Bullet* SpawnBullet();
    void TargetPlayer();

protected:
    // The common per-frame step (what subclasses run while idle).
    void SimpleGunStep();
    // Places a new projectile at the gun, fires it along direction and hands it to the level.
    void Launch(deckstar::Bullet& bullet, const Vector3& direction);
    bool OnEnemyLayer() const;
};

}  // namespace deckstar
