/*
 * Computes the point lists that images are filled and outlined with. Fan cuts a bar or a
 * clock-face sector out of a plain rectangle, RoundedRadialFan does the sector for rounded
 * corners, and RoundedRect traces a whole outline. The functions share no state. Angles are in
 * degrees, counter-clockwise from +x, and a clockwise fill subtracts its progress from the start
 * angle.
 */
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
    // The ray meets a vertical side at hw/|c| and a horizontal one at hh/|s|, and the nearer hit
    // is the exit. In a 100 by 40 rectangle at 45 degrees these are about 70.7 and 28.3, so it
    // leaves through the top. A ray parallel to a pair of sides gets 1e30 for them, which avoids
    // dividing by zero.
    float t = std::min(std::fabs(c) > 1e-6f ? hw / std::fabs(c) : 1e30f, std::fabs(s) > 1e-6f ? hh / std::fabs(s) : 1e30f);
    Vector2 centre = r.Center();
    return {centre.x + c * t, centre.y + s * t};
}

}  // namespace

std::vector<Vector2> ImageFill::Fan(const Rect& r, FillMethod method, int origin, float amount, bool clockwise) {
    // NaN is tested first because clamp's comparisons with it are false and would let it through.
    float f = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (f <= 0.0f || r.Width <= 0 || r.Height <= 0) return {};
    if (method == FillMethod::Horizontal) {
        float w = r.Width * f;
        // From the right, a quarter of a 100-wide rectangle covers 75 to 100.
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
    // Entries are distances travelled along the sweep, not directions, so one ascending sort
    // serves both turning senses.
    std::vector<float> angles{0.0f};
    for (float corner : corners) {
        // How far along the sweep the corner lies, in 0..360.
        float along = std::fmod((clockwise ? start - corner : corner - start) + 720.0f, 360.0f);
        // The strict comparisons keep out corners that coincide with either end. A square half
        // filled clockwise from the bottom sweeps 180 degrees and passes corners at 45 and 135,
        // giving 0, 45, 135, 180.
        if (along > 0.0f && along < std::fabs(sweep)) angles.push_back(along);
    }
    angles.push_back(std::fabs(sweep));
    std::sort(angles.begin(), angles.end());
    angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
    std::vector<Vector2> fan{r.Center()};
    for (float along : angles) fan.push_back(Boundary(r, start + (clockwise ? -along : along)));
    return fan;
}

std::vector<Vector2> ImageFill::RoundedRadialFan(const Rect& r, float cornerRadius, int origin, float amount,
                                                 bool clockwise) {
    float f = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (f <= 0.0f || r.Width <= 0 || r.Height <= 0) return {};
    float rad = std::clamp(std::isnan(cornerRadius) ? 0.0f : cornerRadius, 0.0f, std::min(r.Width, r.Height) * 0.5f);
    static const float startAngles[] = {270.0f, 0.0f, 90.0f, 180.0f};
    float start = startAngles[std::clamp(origin, 0, 3)];
    float sweep = 360.0f * f;
    Vector2 centre = r.Center();
    float hw = r.Width * 0.5f;
    float hh = r.Height * 0.5f;
    // Where a ray from the centre leaves the rounded outline: on the straight edge, unless that
    // point lies in a corner's square, where it meets the corner's arc instead.
    auto boundary = [&](float degrees) {
        float a = degrees * std::numbers::pi_v<float> / 180.0f;
        Vector2 d{std::cos(a), std::sin(a)};
        float t = std::min(std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f, std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f);
        Vector2 local{d.x * t, d.y * t};
        float cx = hw - rad;
        float cy = hh - rad;
        // cx and cy are the arc centre's distances from the middle, so beyond both of them the
        // point is in a corner square.
        if (rad > 0.0f && std::fabs(local.x) > cx && std::fabs(local.y) > cy) {
            // Solve |t d - c| = rad for the corner centre c on the ray's side.
            Vector2 c{std::copysign(cx, d.x), std::copysign(cy, d.y)};
            float b = d.x * c.x + d.y * c.y;
            float disc = b * b - (c.x * c.x + c.y * c.y - rad * rad);
            // The larger root is where the ray leaves the circle. Rounding can push disc slightly
            // below zero, hence the max. For a 20 by 20 rectangle with radius 10, c is (0, 0),
            // disc is 100 and t is 10, a plain circle.
            t = b + std::sqrt(std::max(disc, 0.0f));
            local = {d.x * t, d.y * t};
        }
        return Vector2{centre.x + local.x, centre.y + local.y};
    };
    // A step turns at most 5 degrees: a quarter fill takes 18 steps, giving 19 rim points plus the
    // hub.
    int steps = std::max(2, static_cast<int>(std::ceil(sweep / 5.0f)));
    std::vector<Vector2> fan{centre};
    fan.reserve(static_cast<std::size_t>(steps) + 2);
    for (int i = 0; i <= steps; ++i) {
        float along = sweep * static_cast<float>(i) / static_cast<float>(steps);
        fan.push_back(boundary(start + (clockwise ? -along : along)));
    }
    return fan;
}

std::vector<Vector2> ImageFill::RoundedRect(const Rect& r, float radius, int segments) {
    float rad = std::clamp(std::isnan(radius) ? 0.0f : radius, 0.0f, std::min(r.Width, r.Height) * 0.5f);
    if (rad <= 0.0f || segments < 1) return {{r.X, r.Y}, {r.X + r.Width, r.Y}, {r.X + r.Width, r.Y + r.Height}, {r.X, r.Y + r.Height}};
    // Corner centres, bottom-right first, each swept a quarter turn counter-clockwise.
    const Vector2 centres[] = {{r.X + r.Width - rad, r.Y + rad},
                               {r.X + r.Width - rad, r.Y + r.Height - rad},
                               {r.X + rad, r.Y + r.Height - rad},
                               {r.X + rad, r.Y + rad}};
    std::vector<Vector2> points;
    points.reserve(static_cast<std::size_t>(4 * (segments + 1)));
    for (int c = 0; c < 4; ++c) {
        float start = -90.0f + 90.0f * static_cast<float>(c);
        // Both ends of the quarter turn are included, so six segments give seven points per
        // corner, 28 in all. The straight edges are the gaps between one corner's last point and
        // the next one's first.
        for (int i = 0; i <= segments; ++i) {
            float a = (start + 90.0f * static_cast<float>(i) / static_cast<float>(segments)) * std::numbers::pi_v<float> / 180.0f;
            points.push_back({centres[c].x + std::cos(a) * rad, centres[c].y + std::sin(a) * rad});
        }
    }
    return points;
}

}  // namespace deckstar
