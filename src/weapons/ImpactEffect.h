#pragma once

#include "platform/core/Component.h"
#include "platform/core/TemplateRef.h"

namespace deckstar {

// The explosion left where a unit was destroyed; removes itself after Lifetime seconds.
class ImpactEffect : public Component {
    DECKSTAR_COMPONENT(ImpactEffect, Component)

    TemplateRef Effect;
    float Lifetime = 10.0f;
    float spawnTime = 0.0f;

    void Start() override;
    void Update() override;
    void Fire() {}
};

}  // namespace deckstar
