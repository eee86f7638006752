#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/util/ValueTween.h"
#include "weapons/ImpactPoint.h"

namespace deckstar {

class Material;

// The ripple where a shot hits a shield: a "_SphereCenter"/"_SphereRadius" material whose
// sphere grows from 0 to EndRadius over Lifetime seconds around the hit point, then the object
// destroys itself. The hit point is kept in the effect's own space, so the ripple stays on the
// same spot of a shield that moves.
class ShieldHit : public Component {
    DECKSTAR_COMPONENT(ShieldHit, Component)

    float Lifetime = 1.0f;
    float EndRadius = 80.0f;

    void Start() override;
    void Update() override;
    void Activate(const ImpactPoint& impact);

    float Radius() const { return MainTween.Value(); }

private:
    Material* FirstMaterial() const;

    Material* HitMAterial = nullptr;
    FloatTween MainTween;
    Vector3 ImpactOffset;
};

}  // namespace deckstar
