#pragma once

#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace deckstar {

// Per-axis scale and offset that the scales of an element and its ancestors add up to:
// a laid-out point p is drawn at p * Scale + Offset.
struct UiTransform {
    Vector2 Scale{1.0f, 1.0f};
    Vector2 Offset;

    // This transform followed by a scale about a point (in laid-out units).
    UiTransform ScaledAbout(Vector2 point, Vector2 scale) const {
        return {{scale.x * Scale.x, scale.y * Scale.y},
                {point.x * (1.0f - scale.x) * Scale.x + Offset.x, point.y * (1.0f - scale.y) * Scale.y + Offset.y}};
    }
    Rect Apply(const Rect& r) const {
        return {r.X * Scale.x + Offset.x, r.Y * Scale.y + Offset.y, r.Width * Scale.x, r.Height * Scale.y};
    }
};

// Where an element is: its laid-out rectangle and the scaling applied on top of it.
struct UiPlacement {
    Rect Laid;
    UiTransform Xform;
    Rect Final() const { return Xform.Apply(Laid); }
};

}  // namespace deckstar
