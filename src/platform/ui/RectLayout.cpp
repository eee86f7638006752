/*
 * Plain arithmetic on rectangles with no state and no clamping, so a strongly negative SizeDelta
 * yields a negative size.
 */
#include "platform/ui/RectLayout.h"

namespace deckstar {

Rect RectLayout::Compute(const Rect& parent, const RectPlacement& p) {
    Vector2 anchorLo{parent.X + p.AnchorMin.x * parent.Width, parent.Y + p.AnchorMin.y * parent.Height};
    Vector2 anchorHi{parent.X + p.AnchorMax.x * parent.Width, parent.Y + p.AnchorMax.y * parent.Height};
    // For a parent at 0 of width 200, anchors 0 and 1 and SizeDelta -20 give width 180; pivot 0.5
    // puts the reference at 100, so X is 10.
    Vector2 size = anchorHi - anchorLo + p.SizeDelta;
    Vector2 reference{anchorLo.x + (anchorHi.x - anchorLo.x) * p.Pivot.x,
                      anchorLo.y + (anchorHi.y - anchorLo.y) * p.Pivot.y};
    Vector2 pivotAt = reference + p.AnchoredPosition;
    return {pivotAt.x - p.Pivot.x * size.x, pivotAt.y - p.Pivot.y * size.y, size.x, size.y};
}

Rect RectLayout::ScaleAbout(const Rect& rect, Vector2 pivot, Vector2 scale) {
    Vector2 at{rect.X + pivot.x * rect.Width, rect.Y + pivot.y * rect.Height};
    float w = rect.Width * scale.x;
    float h = rect.Height * scale.y;
    return {at.x - pivot.x * w, at.y - pivot.y * h, w, h};
}

}  // namespace deckstar
