/*
 * Sorts presses into taps and holds by timing them. OnPointerDown arms a press, Update disarms it
 * once the pointer leaves the element's rectangle, and OnPointerUp raises an event only if the
 * press is still armed.
 */
#include "combat/ClickOrHoldInput.h"

#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace deckstar {

DECKSTAR_REGISTER(ClickOrHoldInput, DECKSTAR_FIELD(ClickThreshold))

void ClickOrHoldInput::OnPointerDown(Vector2 point) {
    Selectable::OnPointerDown(point);
    if (!Enabled()) return;
    trappedMouse_ = true;
    lastMouseDown_ = Time::Now();
}

void ClickOrHoldInput::Update() {
    if (!trappedMouse_) return;
    const RectTransform* rect = GetComponent<RectTransform>();
    if (rect && !rect->ScreenRect().Contains(Input::PointerPosition())) trappedMouse_ = false;
}

void ClickOrHoldInput::OnPointerUp(Vector2 point, bool inside) {
    Selectable::OnPointerUp(point, inside);
    const bool trapped = trappedMouse_;
    // Cleared before the early return, so a release uses up the press even when no event follows.
    trappedMouse_ = false;
    // A release off the element ends the press like a slide-off, even within one frame.
    if (!Enabled() || !trapped || !inside) return;
    // With the default threshold, 0.2 seconds is a tap and exactly 0.3 is a hold.
    if (Time::Now() - lastMouseDown_ < ClickThreshold)
        onClick.Invoke();
    else
        onHoldClick.Invoke();
}

}  // namespace deckstar
