/*
 * Animates the ripple's material. Activate places the sphere and starts the tween; Update then
 * advances it each frame and rewrites radius and centre until Lifetime has passed.
 */
#include "combat/ShieldHit.h"

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/render/ShapeRenderer.h"

namespace deckstar {

DECKSTAR_REGISTER(ShieldHit, DECKSTAR_FIELD(Lifetime), DECKSTAR_FIELD(EndRadius))

Material* ShieldHit::FirstMaterial() const {
    ShapeRenderer* shape = GetComponent<ShapeRenderer>();
    return shape ? shape->GetMaterial() : nullptr;
}

void ShieldHit::Start() { HitMAterial = FirstMaterial(); }

void ShieldHit::Activate(const ImpactPoint& impact) {
    // Fetched here as well as in Start, so Activate does not depend on Start having run first.
    HitMAterial = FirstMaterial();
    if (HitMAterial) {
        HitMAterial->SetVector("_SphereCenter", Vector4{impact.point.x, impact.point.y, impact.point.z, 0.0f});
        HitMAterial->SetFloat("_SphereRadius", 0.0f);
    }
    MainTween.Start(0.0f, EndRadius, Lifetime, Easing::Linear);
    ImpactOffset = GetTransform().InverseTransformPoint(impact.point);
}

void ShieldHit::Update() {
    MainTween.Advance(Time::DeltaTime());
    // The end is tested before the material, so an effect that has no material still destroys
    // itself.
    if (MainTween.Elapsed() >= Lifetime) {
        Destroy(GetGameObject());
        return;
    }
    if (!HitMAterial) return;
    const Vector3 center = GetTransform().TransformPoint(ImpactOffset);
    HitMAterial->SetFloat("_SphereRadius", MainTween.Value());
    HitMAterial->SetVector("_SphereCenter", Vector4{center.x, center.y, center.z, 0.0f});
}

}  // namespace deckstar
