#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/ScreenShape.h"
#include "platform/render/ViewTransform.h"

namespace deckstar {

// What a shader needs besides the shape and its material.
struct PaintContext {
    const ViewTransform* View = nullptr;
    // Texture for a generated-texture name (0 when unknown or there is no backend).
    std::function<TextureId(const std::string&)> ResolveTexture;
};

// The shaders: turn shapes, lines and particles plus their material parameters into triangles.
// Colours above 1 (intensity) cannot be shown brighter than white, so they widen and strengthen
// the additive glow instead.
class ShapePainter {
public:
    static void PaintShape(const ScreenShape& shape, const Material& material, Color tint, const PaintContext& ctx,
                           DrawList& out);
    static void PaintLine(const std::vector<Vector2>& points, float width, Color color, const Material& material,
                          const PaintContext& ctx, DrawList& out);
    static void PaintParticle(Vector2 center, float radius, Color color, bool ring, const Material& material,
                              DrawList& out);

    // Plain geometry used by the shaders.
    static void Fill(const ScreenShape& shape, Color color, BlendMode blend, DrawList& out);
    static void Edge(const ScreenShape& shape, float width, Color color, BlendMode blend, DrawList& out);
    // A texture quad over [x, x+w] x [y, y+h] whose texture repeats, shifted by offset.
    static void WrappedRect(float x, float y, float w, float h, Color color, TextureId texture, Vector2 offset,
                            Vector2 scale, DrawList& out);

    // Colour with red, green and blue brought to at most 1, and the factor taken out (>= 1).
    static Color SplitIntensity(Color c, float* intensity);
};

}  // namespace deckstar
