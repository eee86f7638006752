#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "weapons/Bullet.h"
#include "weapons/ImpactPoint.h"

namespace deckstar {

class GameObject;
class LineRenderer;

// The permanent beam of a laser gun: stretches towards the length its gun asks for and deals
// its damage over time in whole-number hits on whatever it keeps touching.
class LaserBeam : public Bullet {
    DECKSTAR_COMPONENT(LaserBeam, Bullet)

    Ref<LineRenderer> Beam;
    Ref<GameObject> CurrentTarget;
    float CumulativeDamage = 0.0f;
    float PowerMultiplier = 1.0f;
    Color BaseColor;
    float BaseIntensity = 0.0f;
    float Length = 100.0f;
    float CurrentLength = 100.0f;
    float ShootSpeed = 100.0f;

    void Start() override;
    void Update() override;
    ImpactStatus TakeImpact(DamageImpact impact) override;
    virtual void TickDamage(GameObject* target);

    void SetBeamLength(float length) { Length = length; }
    void MultiplyFireRate(float multiplier);

protected:
    // Adds rate x frame time to the amount due on target; true with the whole amount to deal
    // now (a new target restarts at zero and deals nothing this frame).
    bool Accumulate(GameObject* target, float rate, int32_t& amount);
    ImpactPoint Contact() const;
};

}  // namespace deckstar
