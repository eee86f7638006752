/*
 * Turns a shape component into window pixels and paints it: Draw calls ToScreen first, because
 * both the visibility test and the painter work on its result.
 */
#include "platform/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_ENUM(ShapeType, Polygon, Circle, Ring)

DECKSTAR_REGISTER(ShapeRenderer, DECKSTAR_FIELD(Shape), DECKSTAR_FIELD(Points), DECKSTAR_FIELD(Radius),
                  DECKSTAR_FIELD(InnerRadius), DECKSTAR_FIELD(Segments))

ScreenShape ShapeRenderer::ToScreen(const ViewTransform& view) const {
    const Transform& t = GetTransform();
    ScreenShape s;
    s.Type = Shape;
    s.Segments = Segments;
    s.Center = view.WorldToPixel(t.Position());
    if (Shape == ShapeType::Polygon) {
        s.Points.reserve(Points.size());
        for (const Vector2& p : Points) s.Points.push_back(view.WorldToPixel(t.TransformPoint({p.x, 0, p.y})));
        return s;
    }
    Vector3 scale = t.LossyScale();
    // One factor from the larger axis keeps circles round under uneven scale: x 2, z -3 at 10
    // pixels per unit gives 30.
    float k = std::max(std::fabs(scale.x), std::fabs(scale.z)) * view.PixelsPerUnit();
    s.Radius = std::fabs(Radius) * k;
    // Caps the hole at the outer radius: with k = 2, Radius 10 and InnerRadius 15 both become 20.
    s.InnerRadius = std::min(std::fabs(InnerRadius) * k, s.Radius);
    return s;
}

void ShapeRenderer::Draw(RenderContext& ctx) {
    // Fewer than three corners enclose no area.
    if (Shape == ShapeType::Polygon && Points.size() < 3) return;
    ScreenShape s = ToScreen(ctx.View);
    // Glows reach somewhat past the shape itself.
    if (!ctx.View.Overlaps(s.Center, s.Extent() * 1.6f + 4.0f)) return;
    ShapePainter::PaintShape(s, *GetMaterial(), FinalTint(), ctx.Paint, *ctx.List);
}

}  // namespace deckstar
