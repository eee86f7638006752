/*
 * Measures a shape in pixels: its reach from Center and whether a point lies in it, with circle
 * and ring boundaries counted as inside.
 */
#include "platform/render/ScreenShape.h"

#include <algorithm>

namespace deckstar {

float ScreenShape::Extent() const {
    if (Type != ShapeType::Polygon) return Radius;
    float r2 = 0;
    for (const Vector2& p : Points) r2 = std::max(r2, (p - Center).SqrMagnitude());
    return std::sqrt(r2);
}

bool ScreenShape::Contains(Vector2 p) const {
    float d2 = (p - Center).SqrMagnitude();
    switch (Type) {
        case ShapeType::Circle: return d2 <= Radius * Radius;
        case ShapeType::Ring: return d2 <= Radius * Radius && d2 >= InnerRadius * InnerRadius;
        case ShapeType::Polygon: break;
    }
    // Even-odd crossing test: convex or not, the corners may come in either order.
    bool inside = false;
    size_t n = Points.size();
    // j trails i by one corner and starts at the last, so the closing edge is tested too.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vector2& a = Points[i];
        const Vector2& b = Points[j];
        // Corners on opposite sides of p.y have different heights, so the division is not by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

}  // namespace deckstar
