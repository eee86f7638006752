#pragma once

#include "combat/DamageVisual.h"
#include "combat/Hull.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace deckstar {

class GameObject;

// The hull kind ship and enemy templates carry; the player's ship looks up this exact kind.
// A damaging hit tints every active shape under Model dark red and drives the outline of
// DamageVisual; the hull then regains one point more than HealTime seconds after the last hit
// and one more every HealTime seconds, and the tint goes back to white once it is full.
class SimpleHull : public Hull {
    DECKSTAR_COMPONENT(SimpleHull, Hull)

    // Root of the shapes that are tinted while damaged.
    Ref<GameObject> Model;
    Ref<deckstar::DamageVisual> DamageVisual;
    // Self-repair interval in seconds; 0 or less switches self-repair off.
    float HealTime = 5.0f;

    static constexpr Color DamagedColor() { return {103.0f / 255.0f, 27.0f / 255.0f, 27.0f / 255.0f, 1.0f}; }

    ImpactStatus TakeImpact(DamageImpact impact) override;
    // Beam repair: the hull rule, then the same look as a self-repair step.
    void Repair(DamageImpact impact) override;
    void Update() override;

private:
    void AfterRepair();
    void SetModelColor(Color color);

    float lastDamageTime = 0.0f;
};

}  // namespace deckstar
