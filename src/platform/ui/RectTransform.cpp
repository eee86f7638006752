/*
 * Answers where an element is by recursing up to its root canvas and laying out each level on the
 * way back. Nothing is cached, so field changes show at once and the cost grows with depth. The
 * rules match those of the walk in InterfaceFrame.cpp; change both together, or queries and
 * drawing will disagree.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiTransform.h"

namespace deckstar {

DECKSTAR_REGISTER(RectTransform, DECKSTAR_FIELD(AnchorMin), DECKSTAR_FIELD(AnchorMax), DECKSTAR_FIELD(Pivot),
                  DECKSTAR_FIELD(AnchoredPosition), DECKSTAR_FIELD(SizeDelta))

namespace {

UiPlacement PlacementOf(const GameObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    if (canvas && canvas->IsRootCanvas()) return {canvas->CanvasRectangle(), {}};
    Transform* parent = object.GetTransform().Parent();
    // Without a canvas above it, the topmost object is laid out in the whole window.
    UiPlacement outer = parent ? PlacementOf(*parent->GetGameObject())
                               : UiPlacement{{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}, {}};
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect) return outer;  // a plain object passes its parent's rectangle on
    Rect laid = RectLayout::Compute(outer.Laid, rect->Placement());
    Vector3 s = object.GetTransform().LocalScale();
    Vector2 pivot{laid.X + rect->Pivot.x * laid.Width, laid.Y + rect->Pivot.y * laid.Height};
    return {laid, outer.Xform.ScaledAbout(pivot, {s.x, s.y})};
}

}  // namespace

void RectTransform::SetPlacement(const RectPlacement& p) {
    AnchorMin = p.AnchorMin;
    AnchorMax = p.AnchorMax;
    Pivot = p.Pivot;
    AnchoredPosition = p.AnchoredPosition;
    SizeDelta = p.SizeDelta;
}

Rect RectTransform::CanvasRect() const { return PlacementOf(*GetGameObject()).Final(); }

Rect RectTransform::ScreenRect() const {
    Rect r = CanvasRect();
    const Canvas* canvas = RootCanvas();
    float s = canvas ? canvas->ScaleFactor() : 1.0f;
    // Flips y and scales: in a window 600 high at scale 2, Y 50 with Height 100 has its top at 600
    // - 300 = 300.
    return {r.X * s, static_cast<float>(Screen::Height()) - (r.Y + r.Height) * s, r.Width * s, r.Height * s};
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (Transform* t = &GetTransform(); t; t = t->Parent()) {
        // Keeps overwriting the result while climbing, so the topmost canvas wins over nested
        // ones.
        if (Canvas* c = t->GetGameObject()->GetComponent<Canvas>()) found = c;
    }
    return found;
}

}  // namespace deckstar
