#pragma once

#include <vector>

#include "platform/math/Vector2.h"
#include "platform/render/ShapeType.h"

namespace deckstar {

// A shape already placed in window pixels, ready for a shader to paint.
struct ScreenShape {
    ShapeType Type = ShapeType::Polygon;
    std::vector<Vector2> Points;  // polygon corners
    Vector2 Center;
    float Radius = 0;       // circle and ring (outer edge)
    float InnerRadius = 0;  // ring
    int Segments = 0;       // 0: chosen from the radius

    // Radius of a circle around Center that holds the whole shape.
    float Extent() const;
    bool Contains(Vector2 p) const;
};

}  // namespace deckstar
