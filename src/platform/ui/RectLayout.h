#pragma once

#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace deckstar {

// Placement of an interface rectangle inside its parent. Canvas space has its origin at the
// bottom-left corner and y up; anchors and pivot are fractions of the parent and of the
// rectangle itself, (0,0) bottom-left to (1,1) top-right.
struct RectPlacement {
    Vector2 AnchorMin{0.5f, 0.5f};
    Vector2 AnchorMax{0.5f, 0.5f};
    Vector2 Pivot{0.5f, 0.5f};
    Vector2 AnchoredPosition;  // pivot offset from the anchor reference point
    Vector2 SizeDelta{100.0f, 100.0f};  // size beyond the anchors' span
};

class RectLayout {
public:
    static Rect Compute(const Rect& parent, const RectPlacement& placement);
    // Scales a rectangle about its pivot (press feedback, pulses).
    static Rect ScaleAbout(const Rect& rect, Vector2 pivot, Vector2 scale);
};

}  // namespace deckstar
