#pragma once

#include "platform/math/Vector2.h"

namespace deckstar {

// An axis-aligned rectangle: X, Y is its minimum corner.
struct Rect {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : X(x), Y(y), Width(w), Height(h) {}

    constexpr Vector2 Min() const { return {X, Y}; }
    constexpr Vector2 Max() const { return {X + Width, Y + Height}; }
    constexpr Vector2 Size() const { return {Width, Height}; }
    constexpr Vector2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    // Edges inclusive at the minimum, exclusive at the maximum, so neighbours never share a point.
    constexpr bool Contains(Vector2 p) const { return p.x >= X && p.x < X + Width && p.y >= Y && p.y < Y + Height; }
    Rect Intersect(const Rect& o) const {
        float x0 = X > o.X ? X : o.X;
        float y0 = Y > o.Y ? Y : o.Y;
        float x1 = (X + Width) < (o.X + o.Width) ? (X + Width) : (o.X + o.Width);
        float y1 = (Y + Height) < (o.Y + o.Height) ? (Y + Height) : (o.Y + o.Height);
        return {x0, y0, x1 > x0 ? x1 - x0 : 0.0f, y1 > y0 ? y1 - y0 : 0.0f};
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace deckstar
