/*
 * Maps a damage level to the outline's visibility and width; Start applies level 0, which hides it
 * for any threshold of 0 or more.
 */
#include "combat/DamageVisual.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Mathf.h"
#include "platform/render/ShapeRenderer.h"

namespace deckstar {

DECKSTAR_REGISTER(DamageVisual, DECKSTAR_FIELD(DamageObject), DECKSTAR_FIELD(ActivationThreshold),
                  DECKSTAR_FIELD(EdgeWidthBounds))

void DamageVisual::Start() { SetDamageLevel(0.0f); }

void DamageVisual::SetDamageLevel(float level) {
    GameObject* outline = DamageObject.Get();
    if (!outline) return;
    const bool shown = level > ActivationThreshold;
    outline->SetActive(shown);
    if (!shown) return;
    if (ShapeRenderer* shape = outline->GetComponent<ShapeRenderer>()) {
        // Rescales the part above the threshold to 0 .. 1: threshold 0.5 and level 0.75 give 0.5,
        // halfway between the two widths.
        const float t = Mathf::Clamp01((level - ActivationThreshold) / (1.0f - ActivationThreshold));
        shape->GetMaterial()->SetFloat("_OutlineWidth", Mathf::Lerp(EdgeWidthBounds.x, EdgeWidthBounds.y, t));
    }
}

}  // namespace deckstar
