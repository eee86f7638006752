/*
 * Keeps one shared list of enabled cameras and turns a camera's position, zoom and viewport into a
 * ViewTransform. OnEnable adds to the list; OnDisable and the destructor both take the camera out,
 * so the list keeps no pointer to a destroyed one. Main searches the sorted result of AllCameras,
 * so depth settles ties between marked cameras.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Mathf.h"
#include "platform/render/Screen.h"

namespace deckstar {

DECKSTAR_ENUM(Camera::ClearMode, SolidColor, Nothing)

DECKSTAR_REGISTER(Camera, DECKSTAR_FIELD(Orthographic), DECKSTAR_FIELD(OrthographicSize),
                  DECKSTAR_FIELD(FieldOfView), DECKSTAR_FIELD(ViewportPosition), DECKSTAR_FIELD(ViewportSize),
                  DECKSTAR_FIELD(BackgroundColor), DECKSTAR_FIELD(ClearFlags), DECKSTAR_FIELD(Depth),
                  DECKSTAR_FIELD(CullingMask), DECKSTAR_FIELD(IsMain))

namespace {
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> list;
    return list;
}
void Unlist(Camera* c) {
    auto& list = EnabledCameras();
    // Removing an absent camera changes nothing, so the destructor may follow OnDisable.
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}
}  // namespace

Camera::~Camera() { Unlist(this); }
void Camera::OnEnable() { EnabledCameras().push_back(this); }
void Camera::OnDisable() { Unlist(this); }

void Camera::SetRect(ViewportRect r) {
    ViewportPosition = {r.x, r.y};
    ViewportSize = {r.width, r.height};
}

float Camera::EffectiveOrthographicSize() const {
    if (Orthographic) return OrthographicSize;
    float height = std::fabs(GetTransform().Position().y);
    // At height 0 the view would shrink to nothing.
    if (height < 1e-3f) height = 1.0f;
    float fov = Mathf::Clamp(FieldOfView, 1.0f, 179.0f);
    // Height 100 with a 90 degree field gives 100 * tan(45) = 100.
    return height * std::tan(fov * 0.5f * Mathf::Deg2Rad);
}

bool Camera::SeesLayer(int layer) const {
    // Shifting a 32-bit value by a negative count or by 32 or more is undefined.
    if (layer < 0 || layer > 31) return false;
    return (static_cast<uint32_t>(CullingMask) >> layer) & 1u;
}

ViewTransform Camera::View(Vector2 screenSize) const {
    return ViewTransform(GetTransform().Position(), EffectiveOrthographicSize(), Rect(), screenSize);
}

ViewTransform Camera::View() const {
    return View({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> cams = EnabledCameras();
    // Sorting a copy leaves the shared list in enabling order, which the stable sort keeps for
    // equal depths.
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->Depth < b->Depth; });
    return cams;
}

Camera* Camera::Main() {
    std::vector<Camera*> cams = AllCameras();
    for (Camera* c : cams)
        if (c->IsMain) return c;
    return cams.empty() ? nullptr : cams.front();
}

}  // namespace deckstar
