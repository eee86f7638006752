/*
 * Puts a charging phase between the decision to fire and the shot. Fire only starts the charge;
 * Update then drives the growing and glowing effect and calls FireVolley once ChargeTime has
 * passed. While Charging is set, the ordinary gun step is skipped, so it cannot start another
 * charge.
 */
#include "weapons/ChargeGun.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"

namespace deckstar {

DECKSTAR_REGISTER(ChargeGun, DECKSTAR_FIELD(ChargeTime), DECKSTAR_FIELD(ScaleFraction), DECKSTAR_FIELD(ChargeEffect),
                  DECKSTAR_FIELD(FinalRadius), DECKSTAR_FIELD(IntensityBounds), DECKSTAR_FIELD(Rings),
                  DECKSTAR_FIELD(Particles), DECKSTAR_FIELD(StartChargeTime), DECKSTAR_FIELD(Charging))
DECKSTAR_ENUM(ChargeGun::FireState, None, Charging)

namespace {
const std::string HighlightColor = "_HighlightColor";
}

void ChargeGun::Start() {
    // Kept as the base for each glow, so brightening does not build up from charge to charge.
    if (ParticleSystem* rings = Rings.Get()) baseColor = rings->GetMaterial()->GetColor(HighlightColor);
    if (GameObject* effect = ChargeEffect.Get()) effect->SetActive(false);
}

void ChargeGun::Fire() {
    // Set before the effect is checked, so a gun without an effect still charges and fires.
    Charging = true;
    StartChargeTime = Time::Now();
    GameObject* effect = ChargeEffect.Get();
    if (!effect) return;
    effect->SetActive(true);
    scaleTween.Start(0.0f, FinalRadius, ChargeTime * ScaleFraction, Easing::CubicOut);
    // With the defaults, growth lasts 0.75 s and the glow tween 0.625 s. The glow advances only
    // once growth is done, so the release at 1 s comes while it is still rising.
    glowTween.Start(IntensityBounds.x, IntensityBounds.y, ChargeTime * (1.0f - ScaleFraction / 2.0f), Easing::CubicIn);
    // Resets the colour and brings back the particles that the previous charge's glow hid.
    SetGlow(false);
    SetChargeScale();
}

void ChargeGun::Update() {
    if (AimAtPlayer) TargetPlayer();
    if (!Charging) {
        SimpleGunStep();
        return;
    }
    float dt = Time::DeltaTime();
    scaleTween.Advance(dt);
    SetChargeScale();
    if (scaleTween.Elapsed() >= scaleTween.Duration()) {
        glowTween.Advance(dt);
        SetGlow(true);
    }
    if (Time::Now() - StartChargeTime >= ChargeTime) FireVolley();
}

void ChargeGun::SetChargeScale() {
    float size = scaleTween.Value();
    if (ParticleSystem* rings = Rings.Get()) rings->StartSize = size;
    if (ParticleSystem* particles = Particles.Get()) particles->ShapeRadius = size;
}

void ChargeGun::SetGlow(bool on) {
    ParticleSystem* particles = Particles.Get();
    if (ParticleSystem* rings = Rings.Get()) {
        Color c = baseColor;
        if (on) {
            // The value is an exponent: 3 multiplies the colour by 8 and 6 by 64, while alpha
            // stays unchanged.
            float k = std::pow(2.0f, glowTween.Value());
            c = Color(k * baseColor.r, k * baseColor.g, k * baseColor.b, baseColor.a);
        }
        rings->GetMaterial()->SetColor(HighlightColor, c);
    }
    if (particles) particles->GetGameObject()->SetActive(!on);
}

void ChargeGun::FireVolley() {
    Charging = false;
    // The qualified call is needed: a plain Fire() would dispatch to ChargeGun::Fire and start
    // charging again.
    SimpleGun::Fire();
    if (GameObject* effect = ChargeEffect.Get()) effect->SetActive(false);
}

}  // namespace deckstar
