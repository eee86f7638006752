#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/ViewTransform.h"
#include "platform/render/ViewportRect.h"

namespace deckstar {

// Looks straight down at the play plane from its object's position. Orthographic cameras show
// 2 x OrthographicSize world units from bottom to top of their viewport; a perspective camera
// shows what its field of view covers at the play plane from its height (y), which is how the
// hangar's ship previews frame their models.
class Camera : public Component {
    DECKSTAR_COMPONENT(Camera, Component)
public:
    enum class ClearMode { SolidColor, Nothing };

    bool Orthographic = true;
    float OrthographicSize = 480;
    float FieldOfView = 60;  // vertical, degrees
    Vector2 ViewportPosition{0, 0};  // bottom-left corner, fractions of the screen
    Vector2 ViewportSize{1, 1};
    Color BackgroundColor = Color(0.012f, 0.016f, 0.045f, 1);
    ClearMode ClearFlags = ClearMode::SolidColor;
    float Depth = 0;      // cameras draw in increasing depth
    int CullingMask = -1;  // bit per layer
    bool IsMain = false;   // preferred by Main()

    ViewportRect Rect() const { return {ViewportPosition.x, ViewportPosition.y, ViewportSize.x, ViewportSize.y}; }
    void SetRect(ViewportRect r);
    // Half the viewport's height in world units, also for perspective cameras.
    float EffectiveOrthographicSize() const;
    bool SeesLayer(int layer) const;

    // For the current Screen size.
    ViewTransform View() const;
    ViewTransform View(Vector2 screenSize) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const { return View().WorldToScreenPoint(world); }
    Vector3 ScreenToWorldPoint(const Vector3& screen) const { return View().ScreenToWorldPoint(screen); }
    Vector3 WorldToViewportPoint(const Vector3& world) const { return View().WorldToViewportPoint(world); }

    // The camera marked IsMain, else the enabled camera of lowest depth; nullptr if none.
    static Camera* Main();
    // Enabled cameras in drawing order (depth, then enabling order).
    static std::vector<Camera*> AllCameras();

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace deckstar
