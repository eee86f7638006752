#pragma once

#include "combat/SimpleShield.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/util/ValueTween.h"

namespace deckstar {

class GameObject;

// The shield of the player's ship. Its material follows its power: "_Fresnel" from
// FresnelBounds.x (empty) to .y (full), and "_Color" the authored colour times 2 raised to a
// value from IntensityBounds.x to .y. Every recharge step sends a wave (RechargeEffect, a
// "_SphereCenter"/"_SphereRadius" material) out from the ship, its radius going from
// RechargeRadiusBounds.x to .y over RechargeEffectDuration seconds.
class PlayerShield : public SimpleShield {
    DECKSTAR_COMPONENT(PlayerShield, SimpleShield)

    Vector2 FresnelBounds{3.0f, 6.0f};
    Vector2 IntensityBounds{0.0f, 2.0f};
    Ref<GameObject> RechargeEffect;
    Vector2 RechargeRadiusBounds{-170.0f, 50.0f};
    float RechargeEffectDuration = 1.0f;

    void Start() override;
    ImpactStatus TakeImpact(DamageImpact impact) override;
    void Update() override;
    void Activate() override;

    bool RechargeWaveRunning() const { return RechargeTween.IsRunning(); }

protected:
    void Recharge(int amount) override;

private:
    void SetMaterialProperties();
    void SetRechargeMaterialProperty();

    FloatTween RechargeTween;
    Color BaseColor = Color::White();
};

}  // namespace deckstar
