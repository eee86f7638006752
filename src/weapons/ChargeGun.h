#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/util/ValueTween.h"
#include "weapons/SimpleGun.h"

namespace deckstar {

class GameObject;
class ParticleSystem;

// Charges for ChargeTime with an effect that grows and then glows, then fires one projectile;
// the next cooldown counts from the release.
class ChargeGun : public SimpleGun {
    DECKSTAR_COMPONENT(ChargeGun, SimpleGun)

    enum class FireState { None = 0, Charging = 1 };

    float ChargeTime = 1.0f;
    float ScaleFraction = 0.75f;
    Ref<GameObject> ChargeEffect;
    float FinalRadius = 15.0f;
    ValueTween<float> scaleTween;
    ValueTween<float> glowTween;
    Color baseColor;
    Vector2 IntensityBounds = Vector2(3.0f, 6.0f);
    Ref<ParticleSystem> Rings;
    Ref<ParticleSystem> Particles;
    float StartChargeTime = 0.0f;
    bool Charging = false;

    FireState State() const { return Charging ? FireState::Charging : FireState::None; }

    void Start() override;
    void Update() override;
    void Fire() override;
    void SetChargeScale();
    void SetGlow(bool on);
    void FireVolley();
};

}  // namespace deckstar
