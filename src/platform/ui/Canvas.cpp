/*
 * Keeps one list of enabled canvases and works out scale and rectangle from the window size at
 * each call, so a resize needs no update here. OnEnable enters a canvas in the list, OnDisable and
 * the destructor take it out, and Active filters the roots and sorts them for drawing.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/InterfaceFrame.h"

namespace deckstar {

DECKSTAR_ENUM(ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)
DECKSTAR_REGISTER(Canvas, DECKSTAR_FIELD(ReferenceResolution), DECKSTAR_FIELD(MatchMode),
                  DECKSTAR_FIELD(MatchWidthOrHeight), DECKSTAR_FIELD(SortingOrder))

namespace {

struct CanvasList {
    // Pointers that own nothing, so a canvas has to leave the list before it is gone.
    std::vector<Canvas*> Enabled;
    uint64_t NextOrder = 1;
};

CanvasList& List() {
    static CanvasList list;
    return list;
}

Vector2 ScreenSize() { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

}  // namespace

float Canvas::ScaleFactor() const {
    return CanvasScaling::ScaleFactor(ScreenSize(), ReferenceResolution, MatchMode, MatchWidthOrHeight);
}

Rect Canvas::CanvasRectangle() const {
    // With a 1080x2400 window, the 540x960 reference and Expand, the scale is 2 and the canvas
    // 540x1200.
    Vector2 size = CanvasScaling::CanvasSize(ScreenSize(), ScaleFactor());
    return {0, 0, size.x, size.y};
}

bool Canvas::IsRootCanvas() const {
    Transform* parent = GetTransform().Parent();
    // The search starts at the parent, since starting here would find this canvas itself.
    return !parent || !parent->GetGameObject()->GetComponentInParent<Canvas>(true);
}

std::vector<Canvas*> Canvas::Active() {
    std::vector<Canvas*> roots;
    for (Canvas* c : List().Enabled) {
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortingOrder != b->SortingOrder ? a->SortingOrder < b->SortingOrder : a->enabledOrder_ < b->enabledOrder_;
    });
    return roots;
}

void Canvas::OnEnable() {
    InterfaceFrame::EnsureInstalled();
    // Enabling again draws a new number, which moves the canvas behind its equals in the order and
    // so draws it over them.
    enabledOrder_ = List().NextOrder++;
    List().Enabled.push_back(this);
}

// Removing a canvas that has already left the list does nothing, so this is harmless after a
// normal disable.
Canvas::~Canvas() { OnDisable(); }

void Canvas::OnDisable() {
    auto& enabled = List().Enabled;
    enabled.erase(std::remove(enabled.begin(), enabled.end(), this), enabled.end());
}

}  // namespace deckstar
