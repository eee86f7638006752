#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectLayout.h"

namespace deckstar {

class Canvas;

// The rectangle of an interface element inside its parent's (or, at the top, the canvas's).
// Canvas units: origin bottom-left, y up. The object's Transform local scale (x, y) scales the
// element and its children about the pivot, which is how press and pulse effects are shown.
class RectTransform : public Component {
public:
    DECKSTAR_COMPONENT(RectTransform, Component)

    Vector2 AnchorMin{0.5f, 0.5f};
    Vector2 AnchorMax{0.5f, 0.5f};
    Vector2 Pivot{0.5f, 0.5f};
    Vector2 AnchoredPosition;
    Vector2 SizeDelta{100.0f, 100.0f};

    RectPlacement Placement() const { return {AnchorMin, AnchorMax, Pivot, AnchoredPosition, SizeDelta}; }
    void SetPlacement(const RectPlacement& p);

    // Where the element is on its canvas now, after its own and its ancestors' scale.
    Rect CanvasRect() const;
    // The same rectangle in window pixels (top-left corner, y down).
    Rect ScreenRect() const;
    // The canvas this element is drawn on (the topmost one above it), or nullptr.
    Canvas* RootCanvas() const;
};

}  // namespace deckstar
