#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

namespace deckstar {

class GameObject;

// The outline that grows as a hull loses points: DamageObject shows only above
// ActivationThreshold, its "_OutlineWidth" going from EdgeWidthBounds.x at the threshold to
// EdgeWidthBounds.y at full damage.
class DamageVisual : public Component {
    DECKSTAR_COMPONENT(DamageVisual, Component)

    Ref<GameObject> DamageObject;
    float ActivationThreshold = 0.5f;
    Vector2 EdgeWidthBounds{0.0f, 1.0f};

    void Start() override;
    // 0 undamaged, 1 at one hit point left.
    void SetDamageLevel(float level);
};

}  // namespace deckstar
