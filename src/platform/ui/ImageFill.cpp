#include "platform/ui/ImageFill.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace deckstar {

namespace {

// Where a ray from the centre at this angle (degrees, 0 = +x, counter-clockwise) leaves the rect.
Vector2 Boundary(const Rect& r, float degrees) {
    float a = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(a);
    float s = std::sin(a);
    float hw = r.Width * 0.5f;
    float hh = r.Height * 0.5f;
    float t = std::min(std::fabs(c) > 1e-6f ? hw / std::fabs(c) : 1e30f, std::fabs(s) > 1e-6f ? hh / std::fabs(s) : 1e30f);
    Vector2 centre = r.Center();
    return {centre.x + c * t, centre.y + s * t};
}

}  // namespace

std::vector<Vector2> ImageFill::Fan(const Rect& r, FillMethod method, int origin, float amount, bool clockwise) {
    float f = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (f <= 0.0f || r.Width <= 0 || r.Height <= 0) return {};
    if (method == FillMethod::Horizontal) {
        float w = r.Width * f;
        float x = origin == 1 ? r.X + r.Width - w : r.X;
        return {{x, r.Y}, {x + w, r.Y}, {x + w, r.Y + r.Height}, {x, r.Y + r.Height}};
    }
    if (method == FillMethod::Vertical) {
        float h = r.Height * f;
        float y = origin == 1 ? r.Y + r.Height - h : r.Y;
        return {{r.X, y}, {r.X + r.Width, y}, {r.X + r.Width, y + h}, {r.X, y + h}};
    }
    static const float startAngles[] = {270.0f, 0.0f, 90.0f, 180.0f};
    float start = startAngles[std::clamp(origin, 0, 3)];
    float sweep = 360.0f * f * (clockwise ? -1.0f : 1.0f);
    // Corners between start and end keep the edges straight.
    float cornerAngle = std::atan2(r.Height, r.Width) * 180.0f / std::numbers::pi_v<float>;
    const float corners[] = {cornerAngle, 180.0f - cornerAngle, 180.0f + cornerAngle, 360.0f - cornerAngle};
    std::vector<float> angles{0.0f};
    for (float corner : corners) {
        // How far along the sweep the corner lies, in 0..360.
        float along = std::fmod((clockwise ? start - corner : corner - start) + 720.0f, 360.0f);
        if (along > 0.0f && along < std::fabs(sweep)) angles.push_back(along);
    }
    angles.push_back(std::fabs(sweep));
    std::sort(angles.begin(), angles.end());
    angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
    std::vector<Vector2> fan{r.Center()};
    for (float along : angles) fan.push_back(Boundary(r, start + (clockwise ? -along : along)));
    return fan;
}

}  // namespace deckstar
