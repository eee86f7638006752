/*
 * Converts between world positions on the x-z plane, window pixels with y down, and screen or
 * viewport points with y up. The constructor reduces the camera and its viewport fractions to a
 * pixel rectangle and one scale, and the point conversions build on WorldToPixel and its inverse
 * PixelToWorld. No method changes these fields, so a moved camera or resized window needs a new
 * object.
 */
#include "platform/render/ViewTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace deckstar {

ViewTransform::ViewTransform(Vector3 cameraPosition, float orthographicSize, ViewportRect viewport,
                             Vector2 screenSize)
    : camera(cameraPosition), screen(screenSize) {
    // The edges are clamped, not the size, so a viewport reaching off the screen is cut: x = -0.5
    // with width 1 covers 0 to 0.5.
    float x0 = Mathf::Clamp01(viewport.x), y0 = Mathf::Clamp01(viewport.y);
    float x1 = Mathf::Clamp01(viewport.x + viewport.width), y1 = Mathf::Clamp01(viewport.y + viewport.height);
    left = x0 * screen.x;
    width = std::max(x1 - x0, 0.0f) * screen.x;
    height = std::max(y1 - y0, 0.0f) * screen.y;
    // Flips the upward fraction: on a 960-pixel screen an upper edge at 0.75 puts top at 240.
    top = screen.y - y1 * screen.y;
    // Drops the sign and keeps the divisor above zero. A height of 960 with size 5 gives 96 pixels
    // per unit.
    float size = std::fabs(orthographicSize) > 1e-6f ? std::fabs(orthographicSize) : 1e-6f;
    pixelsPerUnit = height / (2.0f * size);
}

Vector2 ViewTransform::WorldToPixel(float worldX, float worldZ) const {
    return {left + width * 0.5f + (worldX - camera.x) * pixelsPerUnit,
            top + height * 0.5f - (worldZ - camera.z) * pixelsPerUnit};
}

Vector2 ViewTransform::WorldToPixel(const Vector3& world) const { return WorldToPixel(world.x, world.z); }

Vector3 ViewTransform::PixelToWorld(Vector2 pixel) const {
    // A viewport without height has scale 0, so the camera's own position is returned instead of
    // dividing by it.
    if (pixelsPerUnit <= 0) return {camera.x, 0, camera.z};
    return {camera.x + (pixel.x - left - width * 0.5f) / pixelsPerUnit, 0,
            camera.z - (pixel.y - top - height * 0.5f) / pixelsPerUnit};
}

Vector3 ViewTransform::WorldToScreenPoint(const Vector3& world) const {
    Vector2 p = WorldToPixel(world);
    return {p.x, screen.y - p.y, camera.y - world.y};
}

Vector3 ViewTransform::ScreenToWorldPoint(const Vector3& point) const {
    Vector3 w = PixelToWorld({point.x, screen.y - point.y});
    // PixelToWorld leaves y at 0; the depth below the camera restores it, making this the inverse
    // of WorldToScreenPoint.
    w.y = camera.y - point.z;
    return w;
}

Vector3 ViewTransform::WorldToViewportPoint(const Vector3& world) const {
    Vector2 p = WorldToPixel(world);
    float u = width > 0 ? (p.x - left) / width : 0;
    float v = height > 0 ? 1.0f - (p.y - top) / height : 0;
    return {u, v, camera.y - world.y};
}

ClipRect ViewTransform::PixelViewport() const {
    // Rounds the edges rather than the size, so neighbouring viewports share a border: halves of
    // 541 pixels become 271 and 270 with no gap.
    int x0 = static_cast<int>(std::lround(left)), y0 = static_cast<int>(std::lround(top));
    int x1 = static_cast<int>(std::lround(left + width)), y1 = static_cast<int>(std::lround(top + height));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Tests the circle's bounding square, so one just outside a corner can still count. Mere contact
// counts as well.
bool ViewTransform::Overlaps(Vector2 c, float r) const {
    return c.x + r >= left && c.x - r <= left + width && c.y + r >= top && c.y - r <= top + height;
}

}  // namespace deckstar
