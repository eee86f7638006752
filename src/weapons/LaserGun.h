#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "weapons/Weapon.h"

namespace deckstar {

class AudioSource;
class LaserBeam;
struct RaycastHit;

// A continuous beam along the gun's facing, stretched to what its ray hits on LayerTarget, with
// a hum that fades in on a target and out (after a minimum run) without one.
class LaserGun : public Weapon {
    DECKSTAR_COMPONENT(LaserGun, Weapon)

    Ref<LaserBeam> Beam;
    Ref<AudioSource> LaserSound;
    std::string LayerTarget = "Enemy";
    float DefaultLength = 1000.0f;
    bool RequireHull = false;
    float AudioTransitionTime = 0.1f;
    float AudioSwitchTime = 0.1f;
    float AudioSwitchedTime = 0.0f;

    void SetActive(bool active) override;
    void MultiplyFireRate(float multiplier) override;
    void AddBulletEffect(BulletEffect* effect) override;
    void RemoveBulletEffect(BulletEffect* effect) override;
    bool GetHit(RaycastHit& hit) const;

    void Start() override;
    void Update() override;
};

}  // namespace deckstar
