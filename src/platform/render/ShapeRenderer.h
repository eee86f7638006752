#pragma once

#include <vector>

#include "platform/math/Vector2.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenShape.h"
#include "platform/render/ShapeType.h"

namespace deckstar {

// A flat shape in the object's local x/z plane (Points are (x, z) pairs), drawn top-down with
// its material: the game's "mesh renderer".
class ShapeRenderer : public Renderer {
    DECKSTAR_COMPONENT(ShapeRenderer, Renderer)
public:
    ShapeType Shape = ShapeType::Circle;
    std::vector<Vector2> Points;  // polygon corners, any order, concave allowed
    float Radius = 10;            // circle and ring
    float InnerRadius = 5;        // ring
    int Segments = 0;             // 0: chosen from the size on screen

    void Draw(RenderContext& ctx) override;
    // The shape placed in window pixels through the object's transform and the view.
    ScreenShape ToScreen(const ViewTransform& view) const;
};

}  // namespace deckstar
