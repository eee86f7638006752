/*
 * Shows the shield's power in its material and runs the recharge wave. The overridden methods let
 * SimpleShield act first, because the material is then set from the resulting Power(). Recharge
 * starts the wave's tween and shows its object; Update advances the tween and hides the object
 * when the tween ends.
 */
#include "combat/PlayerShield.h"

#include <cmath>

#include "combat/PlayerShip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Mathf.h"
#include "platform/render/ShapeRenderer.h"

namespace deckstar {

DECKSTAR_REGISTER(PlayerShield, DECKSTAR_FIELD(FresnelBounds), DECKSTAR_FIELD(IntensityBounds),
                  DECKSTAR_FIELD(RechargeEffect), DECKSTAR_FIELD(RechargeRadiusBounds),
                  DECKSTAR_FIELD(RechargeEffectDuration))

void PlayerShield::Start() {
    SimpleShield::Start();
    // Must be read before SetMaterialProperties first writes "_Color": read afterwards, it would
    // already contain the intensity factor, and the brightening would be applied twice.
    if (ShapeRenderer* shape = GetComponent<ShapeRenderer>()) BaseColor = shape->GetMaterial()->GetColor("_Color");
    // The look follows the power from the first frame, not only from the first hit.
    SetMaterialProperties();
}

Shield::ImpactStatus PlayerShield::TakeImpact(DamageImpact impact) {
    const ImpactStatus status = SimpleShield::TakeImpact(impact);
    SetMaterialProperties();
    return status;
}

void PlayerShield::Activate() {
    SimpleShield::Activate();
    SetMaterialProperties();
}

void PlayerShield::Recharge(int amount) {
    SimpleShield::Recharge(amount);
    SetMaterialProperties();
    // A recharge during a running wave starts the wave again from the first radius.
    RechargeTween.Start(RechargeRadiusBounds.x, RechargeRadiusBounds.y, RechargeEffectDuration, Easing::Linear);
    if (GameObject* wave = RechargeEffect.Get()) wave->SetActive(true);
    // Sets the radius at once; otherwise the wave could show the one left by the previous run
    // until the next Update.
    SetRechargeMaterialProperty();
}

void PlayerShield::Update() {
    SimpleShield::Update();
    if (!RechargeTween.IsRunning()) return;
    RechargeTween.Advance(Time::DeltaTime());
    if (RechargeTween.Elapsed() >= RechargeTween.Duration()) {
        RechargeTween.Stop();
        if (GameObject* wave = RechargeEffect.Get()) wave->SetActive(false);
    }
    SetRechargeMaterialProperty();
}

void PlayerShield::SetMaterialProperties() {
    ShapeRenderer* shape = GetComponent<ShapeRenderer>();
    // A MaxPower of 0 would divide by zero below, so the material then keeps its look.
    if (!shape || MaxPower <= 0) return;
    const float f = static_cast<float>(Power()) / static_cast<float>(MaxPower);
    Material* material = shape->GetMaterial();
    material->SetFloat("_Fresnel", Mathf::Lerp(FresnelBounds.x, FresnelBounds.y, f));
    // With the default bounds and half power, f is 0.5, "_Fresnel" 4.5 and intensity 2^1 = 2; at
    // full power intensity is 2^2 = 4. Alpha is left unscaled, so only the brightness changes.
    const float intensity = std::pow(2.0f, Mathf::Lerp(IntensityBounds.x, IntensityBounds.y, f));
    material->SetColor("_Color", Color(BaseColor.r * intensity, BaseColor.g * intensity, BaseColor.b * intensity,
                                       BaseColor.a));
}

void PlayerShield::SetRechargeMaterialProperty() {
    GameObject* wave = RechargeEffect.Get();
    if (!wave) return;
    ShapeRenderer* shape = wave->GetComponent<ShapeRenderer>();
    if (!shape) return;
    const PlayerShip* ship = GetComponentInParent<PlayerShip>(true);
    // The wave follows the ship sideways only; a shield with no ship above it uses its own x.
    const float shipX = ship ? ship->GetTransform().Position().x : GetTransform().Position().x;
    Material* material = shape->GetMaterial();
    material->SetFloat("_SphereRadius", RechargeTween.Value());
    material->SetVector("_SphereCenter", Vector4{shipX, 0.0f, 0.0f, 0.0f});
}

}  // namespace deckstar
