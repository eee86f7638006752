#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/DrawList.h"
#include "platform/render/ViewportRect.h"

namespace deckstar {

// The top-down mapping of one camera: world x to the right, world z up the screen, world y
// ignored. The camera's position is the centre of its viewport; orthographicSize is half the
// viewport's height in world units. Window pixels have y down from the top edge; screen points
// have y up from the bottom edge, as interface code and viewports use them.
class ViewTransform {
public:
    ViewTransform() = default;
    ViewTransform(Vector3 cameraPosition, float orthographicSize, ViewportRect viewport, Vector2 screenSize);

    Vector2 WorldToPixel(const Vector3& world) const;
    Vector2 WorldToPixel(float worldX, float worldZ) const;
    // World point (y = 0) under a window pixel.
    Vector3 PixelToWorld(Vector2 pixel) const;
    // Screen point: x, y from the bottom-left corner in pixels, z the distance below the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // Fractions of the viewport, (0, 0) bottom-left, (1, 1) top-right.
    Vector3 WorldToViewportPoint(const Vector3& world) const;

    float PixelsPerUnit() const { return pixelsPerUnit; }
    // The viewport in window pixels (y down), for clearing and clipping.
    ClipRect PixelViewport() const;
    // Whether a circle (window pixels) touches the viewport; used to skip off-screen shapes.
    bool Overlaps(Vector2 pixelCenter, float pixelRadius) const;

private:
    Vector3 camera;
    Vector2 screen{540, 960};
    float left = 0, top = 0, width = 540, height = 960;  // viewport in window pixels
    float pixelsPerUnit = 1;
};

}  // namespace deckstar
