/*
 * Plain arithmetic between window pixels and canvas units. ScaleFactor gives pixels per unit, and
 * the other functions take that scale and hold no state.
 */
#include "platform/ui/CanvasScaling.h"

#include <algorithm>
#include <cmath>

namespace deckstar {

float CanvasScaling::ScaleFactor(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match) {
    // A window or reference without area would lead to a zero divisor or the logarithm of zero; 1
    // keeps the result usable as a divisor.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    float sx = screen.x / reference.x;
    float sy = screen.y / reference.y;
    switch (mode) {
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Blending in log space keeps a window twice as wide and half as tall at scale 1 for 0.5.
    float t = std::clamp(match, 0.0f, 1.0f);
    // Ratios of 2 and 8 at 0.5 have logarithms 1 and 3, which average to 2 and give a scale of 4.
    return std::exp2(std::log2(sx) * (1.0f - t) + std::log2(sy) * t);
}

Vector2 CanvasScaling::CanvasSize(Vector2 screen, float scale) { return screen / scale; }

Vector2 CanvasScaling::ScreenToCanvas(Vector2 p, Vector2 screen, float scale) {
    // The flip is done in pixels before dividing: in a window 1920 high at scale 2, y 0 becomes
    // 960, the canvas top.
    return {p.x / scale, (screen.y - p.y) / scale};
}

Vector2 CanvasScaling::CanvasToScreen(Vector2 p, Vector2 screen, float scale) {
    return {p.x * scale, screen.y - p.y * scale};
}

}  // namespace deckstar
