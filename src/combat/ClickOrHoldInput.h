#pragma once

#include <limits>

#include "platform/ui/Selectable.h"
#include "platform/util/Event.h"

namespace deckstar {

// Tells a tap from a long press on an interface element: a press that starts on the element
// and ends there raises onClick when it lasted less than ClickThreshold seconds of game time,
// onHoldClick otherwise. Sliding off the element cancels the press. Shows no press states.
class ClickOrHoldInput : public Selectable {
    DECKSTAR_COMPONENT(ClickOrHoldInput, Selectable)

    // Presses shorter than this (seconds) are taps.
    float ClickThreshold = 0.3f;

    Event<> onClick;
    Event<> onHoldClick;

    void Update() override;
    void OnPointerDown(Vector2 point) override;
    void OnPointerUp(Vector2 point, bool inside) override;
    void RefreshVisuals() override {}

    bool TrappedMouse() const { return trappedMouse_; }
    float LastMouseDown() const { return lastMouseDown_; }

private:
    float lastMouseDown_ = std::numeric_limits<float>::max();
    bool trappedMouse_ = false;
};

}  // namespace deckstar
