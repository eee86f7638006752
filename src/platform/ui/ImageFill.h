#pragma once

#include <vector>

#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace deckstar {

enum class FillMethod { Horizontal, Vertical, Radial360 };

// The part of a rectangle a fill amount covers, as a triangle fan (point 0 is the hub).
// Origins: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom, 1 right,
// 2 top, 3 left. Canvas space, y up. The amount is clamped to 0..1; 0 gives no points.
class ImageFill {
public:
    static std::vector<Vector2> Fan(const Rect& rect, FillMethod method, int origin, float amount, bool clockwise);
    // A radial fill of a rectangle with rounded corners (a circle when the radius is half
    // its sides): the sweep follows the rounded outline.
    static std::vector<Vector2> RoundedRadialFan(const Rect& rect, float cornerRadius, int origin, float amount,
                                                 bool clockwise);
    // The outline of a rectangle with rounded corners, counter-clockwise from the bottom edge;
    // the radius is limited to half the shorter side, and 0 gives the four corners.
    static std::vector<Vector2> RoundedRect(const Rect& rect, float radius, int segmentsPerCorner = 6);
};

}  // namespace deckstar
