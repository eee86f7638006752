/*
 * Updates the model's tint and the damage outline when the hull is hit or repaired. Hits go
 * through the base hull first and then recolour; beam repairs and timed self-repair both finish in
 * AfterRepair.
 */
#include "combat/SimpleHull.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/render/ShapeRenderer.h"

namespace deckstar {

DECKSTAR_REGISTER(SimpleHull, DECKSTAR_FIELD(Model), DECKSTAR_FIELD(DamageVisual), DECKSTAR_FIELD(HealTime))

Hull::ImpactStatus SimpleHull::TakeImpact(DamageImpact impact) {
    // Set whatever status the base hull returns, so an impact that does not count as Damaged still
    // delays self-repair.
    lastDamageTime = Time::Now();
    const ImpactStatus status = Hull::TakeImpact(impact);
    if (status == ImpactStatus::Damaged) SetModelColor(DamagedColor());
    if (deckstar::DamageVisual* visual = DamageVisual.Get()) {
        // 0 undamaged, 1 at one hit point. A hull of one point has no steps in between: any
        // loss is full damage (the formula would divide by zero).
        float level;
        // With Durability 5, five points left give 1 - 4/4 = 0, three give 1 - 2/4 = 0.5 and one
        // gives 1.
        if (Durability > 1)
            level = 1.0f - static_cast<float>(CurrentDurability() - 1) / static_cast<float>(Durability - 1);
        else
            level = CurrentDurability() < Durability ? 1.0f : 0.0f;
        visual->SetDamageLevel(level);
    }
    return status;
}

void SimpleHull::Repair(DamageImpact impact) {
    Hull::Repair(impact);
    AfterRepair();
}

void SimpleHull::Update() {
    if (HealTime <= 0.0f || Time::Now() - lastDamageTime <= HealTime || CurrentDurability() >= Durability) return;
    // Hits and repair steps share this clock. Restarting it here spaces the steps; otherwise a
    // point would return on every frame once the first wait was over.
    lastDamageTime = Time::Now();
    SetCurrentDurability(CurrentDurability() + 1);
    NotifyChanged();
    AfterRepair();
}

void SimpleHull::AfterRepair() {
    if (CurrentDurability() == Durability) SetModelColor(Color::White());
    if (deckstar::DamageVisual* visual = DamageVisual.Get()) visual->SetDamageLevel(0.0f);
}

void SimpleHull::SetModelColor(Color color) {
    GameObject* model = Model.Get();
    if (!model) return;
    for (ShapeRenderer* shape : model->GetComponentsInChildren<ShapeRenderer>()) shape->GetMaterial()->SetColor("_BaseColor", color);
}

}  // namespace deckstar
