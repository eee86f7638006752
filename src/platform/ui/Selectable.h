#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Graphic.h"

namespace deckstar {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

// Base of the widgets the pointer works: it knows whether it can be used (its own flag and
// every canvas group above it) and shows its state by tinting its target graphic.
class Selectable : public Component {
public:
    DECKSTAR_COMPONENT(Selectable, Component)

    bool Interactable = true;
    Ref<Graphic> TargetGraphic;  // none: the graphic on the same object
    Color NormalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color HighlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Usable now: active, enabled, Interactable and no canvas group above forbids it.
    bool IsInteractable() const;
    void SetInteractable(bool interactable) { Interactable = interactable; }
    SelectionState State() const;
    Graphic* Target() const;

    // Called by the interface's pointer routing; points are in canvas units.
    virtual void OnPointerDown(Vector2 point);
    virtual void OnPointerDrag(Vector2 point);
    virtual void OnPointerUp(Vector2 point, bool inside);
    virtual void OnPointerClick() {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

    // Brings what is drawn in line with the current state and values (once per frame).
    virtual void RefreshVisuals();

    void SetHovered(bool hovered) { hovered_ = hovered; }
    bool IsPressed() const { return pressed_; }

private:
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace deckstar
