/*
 * Reduces enablement, enclosing groups, press and hover to one state and gives the target graphic
 * the matching tint. The pointer hooks here only record flags; the colour changes when
 * RefreshVisuals runs, which InterfaceFrame does after routing input and again before drawing.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace deckstar {

DECKSTAR_REGISTER(Selectable, DECKSTAR_FIELD(Interactable), DECKSTAR_FIELD(TargetGraphic), DECKSTAR_FIELD(NormalColor),
                  DECKSTAR_FIELD(HighlightedColor), DECKSTAR_FIELD(PressedColor), DECKSTAR_FIELD(DisabledColor))

bool Selectable::IsInteractable() const {
    if (!Interactable || !IsActiveAndEnabled()) return false;
    // Starts at the object itself. One enabled group that is not interactable blocks everything
    // beneath it, and no deeper group can lift that.
    for (Transform* t = &GetTransform(); t; t = t->Parent()) {
        for (CanvasGroup* group : t->GetGameObject()->GetComponents<CanvasGroup>()) {
            if (group->Enabled() && !group->Interactable) return false;
        }
    }
    return true;
}

// The order is the priority: disabled hides a press, and a press hides hover.
SelectionState Selectable::State() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::Target() const {
    // An assigned graphic wins; otherwise one on this object is used, and having neither is
    // allowed.
    if (Graphic* g = TargetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(Vector2) { pressed_ = true; }
void Selectable::OnPointerDrag(Vector2) {}
void Selectable::OnPointerUp(Vector2, bool) { pressed_ = false; }

void Selectable::RefreshVisuals() {
    Graphic* target = Target();
    if (!target) return;
    switch (State()) {
        case SelectionState::Normal: target->SetStateTint(NormalColor); break;
        case SelectionState::Highlighted: target->SetStateTint(HighlightedColor); break;
        case SelectionState::Pressed: target->SetStateTint(PressedColor); break;
        case SelectionState::Disabled: target->SetStateTint(DisabledColor); break;
    }
}

}  // namespace deckstar
