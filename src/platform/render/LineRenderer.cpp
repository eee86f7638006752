/*
 * Projects a chain of 3D points into window pixels and paints it as one polyline. The width goes
 * through the same camera scale as the points, so the line keeps its proportions at any zoom.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(LineRenderer, DECKSTAR_FIELD(Positions), DECKSTAR_FIELD(StartWidth), DECKSTAR_FIELD(StartColor),
                  DECKSTAR_FIELD(UseWorldSpace))

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? Positions[index] : Vector3{};
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index >= 0 && index < PositionCount()) Positions[index] = position;
}

void LineRenderer::Draw(RenderContext& ctx) {
    if (Positions.size() < 2 || StartWidth <= 0) return;
    const Transform& t = GetTransform();
    std::vector<Vector2> points;
    points.reserve(Positions.size());
    for (const Vector3& p : Positions) points.push_back(ctx.View.WorldToPixel(UseWorldSpace ? p : t.TransformPoint(p)));
    float width = StartWidth * ctx.View.PixelsPerUnit();
    if (!UseWorldSpace) {
        // Only the x scale affects thickness. A mirrored object has a negative scale, and without
        // fabs its width would always fall to the minimum below.
        Vector3 s = t.LossyScale();
        width *= std::fabs(s.x);
    }
    // 0.02 units at 20 pixels per unit is 0.4 pixels, painted as 1.
    ShapePainter::PaintLine(points, std::max(width, 1.0f), StartColor * FinalTint(), *GetMaterial(), ctx.Paint,
                            *ctx.List);
}

}  // namespace deckstar
