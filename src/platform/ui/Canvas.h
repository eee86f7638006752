#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Vector2.h"
#include "platform/ui/CanvasScaling.h"
#include "platform/ui/Rect.h"

namespace deckstar {

// The root of an interface tree: its children are laid out on a canvas of the reference
// resolution (portrait 540x960) scaled to the window. Canvases draw after the world, lower
// SortingOrder first, equal orders in the order they were enabled. A canvas below another
// canvas is only a container.
class Canvas : public Component {
public:
    DECKSTAR_COMPONENT(Canvas, Component)

    Vector2 ReferenceResolution{540.0f, 960.0f};
    ScreenMatchMode MatchMode = ScreenMatchMode::Expand;
    float MatchWidthOrHeight = 0.5f;
    int SortingOrder = 0;

    // Window pixels per canvas unit for the current window size.
    float ScaleFactor() const;
    // The canvas in its own units: (0, 0) to the window size over the scale factor.
    Rect CanvasRectangle() const;
    bool IsRootCanvas() const;

    // Enabled root canvases in drawing order.
    static std::vector<Canvas*> Active();

    ~Canvas() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t enabledOrder_ = 0;
};

}  // namespace deckstar
