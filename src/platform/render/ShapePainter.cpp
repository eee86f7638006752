/*
 * Turns shapes, lines and particles into DrawList geometry, with the look chosen by the material's
 * shader kind. The three Paint methods read the material's parameters, multiply in the caller's
 * tint, and pass bright colours through SplitIntensity; the factor it takes out then widens or
 * strengthens the glow. The resulting colours go to Fill, Edge or the draw list directly, mostly
 * as additive layers. No state is kept between calls, so layering follows the order of calls into
 * the list.
 */
#include "platform/render/ShapePainter.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace deckstar {

namespace {

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Pieces of [start, start + span) in texture space cut at whole numbers: for each piece the
// fraction of the span where it begins and ends and its texture coordinates inside [0, 1].
struct Piece {
    float t0, t1, uv0, uv1;
};

// Example: start 0.25 and span 1.5 give two pieces. The first covers 0 to 0.5 of the span with
// coordinates 0.25 to 1, the second 0.5 to 1 with coordinates 0 to 0.75. A zero or negative span
// gives none.
std::vector<Piece> Wrap(float start, float span) {
    std::vector<Piece> pieces;
    if (span <= 0) return pieces;
    float pos = start, end = start + span;
    int guard = 0;
    // The small tolerance avoids a sliver piece from rounding at the end, and the counter caps the
    // result at 64 pieces.
    while (pos < end - 1e-6f && guard++ < 64) {
        // Floor rounds down for negative positions as well, so -0.25 lies in cell -1 and gets
        // coordinate 0.75.
        float cell = std::floor(pos);
        float stop = std::min(end, cell + 1.0f);
        pieces.push_back({(pos - start) / span, (stop - start) / span, pos - cell, stop - cell});
        pos = stop;
    }
    return pieces;
}

// Draws the parts of a circle that lie within the clip shape. Sample points are tested one by one
// and neighbouring hits are joined into a line, so the cut falls on a sample, and the line's width
// may reach past the clip edge.
void ArcInside(const ScreenShape& clip, Vector2 center, float radius, float width, Color color, DrawList& out) {
    int segments = std::max(24, DrawList::SegmentsFor(radius) * 2);
    std::vector<Vector2> run;
    // Ends the current run. A single point makes no line and is dropped, but the run is cleared
    // either way so that separate arcs are not joined across the gap.
    auto flush = [&] {
        if (run.size() >= 2) out.AddLine(run, width, color, BlendMode::Additive);
        run.clear();
    };
    for (int i = 0; i <= segments; ++i) {
        float t = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        Vector2 p{center.x + radius * std::cos(t), center.y + radius * std::sin(t)};
        if (clip.Contains(p)) {
            run.push_back(p);
        } else {
            flush();
        }
    }
    flush();
}

}  // namespace

// Example: (2, 1, 0.5) becomes (1, 0.5, 0.25) with intensity 2, which keeps the hue. Alpha is left
// alone, and the intensity pointer may be null when the caller has no use for the factor.
Color ShapePainter::SplitIntensity(Color c, float* intensity) {
    float m = std::max({c.r, c.g, c.b});
    if (m <= 1.0f) {
        if (intensity) *intensity = 1.0f;
        return c;
    }
    if (intensity) *intensity = m;
    return {c.r / m, c.g / m, c.b / m, c.a};
}

void ShapePainter::Fill(const ScreenShape& s, Color color, BlendMode blend, DrawList& out) {
    switch (s.Type) {
        case ShapeType::Circle: out.AddCircle(s.Center, s.Radius, color, s.Segments, blend); break;
        case ShapeType::Ring: out.AddRing(s.Center, s.InnerRadius, s.Radius, color, s.Segments, blend); break;
        case ShapeType::Polygon:
            out.AddPolygon(s.Points.data(), static_cast<int>(s.Points.size()), color, blend);
            break;
    }
}

// The band is centred on the outline, half of the width inside and half outside. A ring gets a
// second band on its inner edge unless it has no hole.
void ShapePainter::Edge(const ScreenShape& s, float width, Color color, BlendMode blend, DrawList& out) {
    if (width <= 0) return;
    float h = width * 0.5f;
    switch (s.Type) {
        case ShapeType::Circle: out.AddRing(s.Center, s.Radius - h, s.Radius + h, color, s.Segments, blend); break;
        case ShapeType::Ring:
            out.AddRing(s.Center, s.Radius - h, s.Radius + h, color, s.Segments, blend);
            if (s.InnerRadius > 0)
                out.AddRing(s.Center, s.InnerRadius - h, s.InnerRadius + h, color, s.Segments, blend);
            break;
        case ShapeType::Polygon: out.AddLine(s.Points, width, color, blend, true); break;
    }
}

// The scale is the number of repeats across the rectangle: scale.x of 2 with no offset gives two
// columns of quads. A zero scale on either axis draws nothing.
void ShapePainter::WrappedRect(float x, float y, float w, float h, Color color, TextureId texture, Vector2 offset,
                               Vector2 scale, DrawList& out) {
    // Repeating is done here rather than by the backend, which clamps texture coordinates.
    for (const Piece& pu : Wrap(offset.x, scale.x)) {
        for (const Piece& pv : Wrap(offset.y, scale.y)) {
            float x0 = x + w * pu.t0, x1 = x + w * pu.t1;
            float y0 = y + h * pv.t0, y1 = y + h * pv.t1;
            Vertex a{x0, y0, color, pu.uv0, pv.uv0}, b{x1, y0, color, pu.uv1, pv.uv0};
            Vertex c{x1, y1, color, pu.uv1, pv.uv1}, d{x0, y1, color, pu.uv0, pv.uv1};
            out.AddQuad(texture, BlendMode::Alpha, a, b, c, d);
        }
    }
}

void ShapePainter::PaintShape(const ScreenShape& s, const Material& m, Color tint, const PaintContext& ctx,
                              DrawList& out) {
    // At least one pixel, so that widths derived from the size do not vanish on tiny shapes.
    float size = std::max(s.Extent(), 1.0f);
    switch (m.Kind()) {
        case ShaderKind::Unlit: {
            Color c = tint * m.GetColor("_Color");
            const std::string& textureName = m.GetTexture("_MainTex");
            // The resolver is tested before the call because calling an empty std::function
            // throws. Texture 0 leads to the flat fill below.
            TextureId texture = !textureName.empty() && ctx.ResolveTexture ? ctx.ResolveTexture(textureName) : 0;
            if (texture != 0) {
                // A textured shape is painted as its bounding box. For a circle or ring that is
                // Center plus and minus Radius; for a polygon it is grown from the first corner.
                float r = s.Type == ShapeType::Polygon ? 0 : s.Radius;
                float x0 = s.Center.x - r, y0 = s.Center.y - r, x1 = s.Center.x + r, y1 = s.Center.y + r;
                if (s.Type == ShapeType::Polygon && !s.Points.empty()) {
                    x0 = x1 = s.Points[0].x;
                    y0 = y1 = s.Points[0].y;
                    for (const Vector2& p : s.Points) {
                        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
                        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
                    }
                }
                WrappedRect(x0, y0, x1 - x0, y1 - y0, c, texture, m.GetTextureOffset("_MainTex"),
                            m.GetTextureScale("_MainTex"), out);
            } else {
                Fill(s, c, BlendMode::Alpha, out);
            }
            break;
        }
        case ShaderKind::Ship: {
            // The threshold fades the hull out: 0.25 leaves 75% of the alpha, and 1 or more draws
            // nothing at all.
            float visible = 1.0f - Mathf::Clamp01(m.GetFloat("_Threshold"));
            if (visible <= 0) break;
            float k = 1;
            Color base = SplitIntensity(tint * m.GetColor("_BaseColor"), &k);
            Fill(s, WithAlpha(base, base.a * visible), BlendMode::Alpha, out);
            // The glow keeps just its hue: its intensity is discarded, its alpha is replaced in
            // both Edge calls, and the tint is not applied. The halo's width follows the hull's
            // intensity instead, where 4 doubles it.
            Color glow = SplitIntensity(m.GetColor("_GlowColor"), nullptr);
            float glowWidth = std::max(m.GetFloat("_GlowWidth"), 0.0f) * size;
            // A crisp bright rim and a wide faint halo, both added onto what lies below.
            Edge(s, std::max(1.5f, size * 0.07f), WithAlpha(glow, 0.9f * visible), BlendMode::Additive, out);
            if (glowWidth > 0)
                Edge(s, glowWidth * std::sqrt(k), WithAlpha(glow, 0.22f * visible), BlendMode::Additive, out);
            break;
        }
        case ShaderKind::Shield: {
            float k = 1;
            Color c = SplitIntensity(tint * m.GetColor("_Color"), &k);
            float fresnel = std::max(m.GetFloat("_Fresnel"), 0.5f);
            // Intensity is at least 1 here, so the boost starts at 0.45, is 0.95 at intensity 4
            // and stops at 1.
            float boost = Mathf::Clamp(0.45f + 0.25f * std::log2(k), 0.3f, 1.0f);
            if (s.Type == ShapeType::Polygon) {
                Fill(s, WithAlpha(c, c.a * 0.08f), BlendMode::Additive, out);
                Edge(s, size * std::min(0.6f, 1.2f / fresnel), WithAlpha(c, c.a * boost), BlendMode::Additive, out);
                break;
            }
            // A higher fresnel value pulls the light towards the edge of the bubble.
            float rim = s.Radius * Mathf::Clamp(1.5f / fresnel, 0.05f, 0.95f);
            out.AddCircle(s.Center, s.Radius - rim, WithAlpha(c, c.a * 0.06f), s.Segments, BlendMode::Additive);
            // The gradient starts where the faint inner disc ends, so the two meet without
            // overlapping.
            out.AddRadialGradient(s.Center, s.Radius - rim, s.Radius, WithAlpha(c, 0.0f), WithAlpha(c, c.a * boost),
                                  s.Segments, BlendMode::Additive);
            // The outer halo grows linearly with intensity, from 6% of the radius at 1 to 12% at
            // 2.
            float halo = s.Radius * 0.06f * k;
            out.AddRadialGradient(s.Center, s.Radius, s.Radius + halo, WithAlpha(c, c.a * boost * 0.6f),
                                  WithAlpha(c, 0.0f), s.Segments, BlendMode::Additive);
            break;
        }
        case ShaderKind::SphereWave: {
            // The wave is given in world units, so it cannot be placed without a view.
            if (!ctx.View) break;
            float radius = m.GetFloat("_SphereRadius") * ctx.View->PixelsPerUnit();
            if (radius <= 0) break;
            // "_ObjectAxes" 1 on x or z: the centre is measured from the object's own position on
            // that axis instead of from the world origin (a wave written as (x, 0, 0) about a ship).
            Vector4 c4 = m.GetVector("_SphereCenter");
            Vector4 axes = m.GetVector("_ObjectAxes");
            Vector3 object = ctx.View->PixelToWorld(s.Center);
            // With an x axis of 1, a centre x of 5 and the object at x 10, the wave is centred on
            // x 15; with an axis of 0 it stays at 5. The y of the centre is not used.
            Vector2 center = ctx.View->WorldToPixel(c4.x + axes.x * object.x, c4.z + axes.z * object.z);
            float width = std::max(m.GetFloat("_WaveWidth") * ctx.View->PixelsPerUnit(), 1.0f);
            float k = 1;
            Color c = SplitIntensity(tint * m.GetColor("_Color"), &k);
            ArcInside(s, center, radius, width * 3.0f, WithAlpha(c, c.a * 0.25f), out);
            ArcInside(s, center, radius, width, WithAlpha(c, c.a), out);
            break;
        }
        case ShaderKind::Outline: {
            // A full width of 1 is 30% of the shape's size. Below half a pixel nothing is drawn,
            // which covers the default of 0.
            float w = Mathf::Clamp01(m.GetFloat("_OutlineWidth")) * size * 0.3f;
            if (w < 0.5f) break;
            Color c = SplitIntensity(tint * m.GetColor("_Color"), nullptr);
            Edge(s, w, c, BlendMode::Additive, out);
            Edge(s, w * 2.5f, WithAlpha(c, c.a * 0.25f), BlendMode::Additive, out);
            break;
        }
        case ShaderKind::Beam:
        case ShaderKind::Particle: {
            // Shapes with a light-emitting material: a glowing fill.
            float k = 1;
            Color c = SplitIntensity(tint * m.MainColor(), &k);
            Fill(s, WithAlpha(c, c.a * 0.7f), BlendMode::Additive, out);
            Edge(s, size * 0.15f * std::sqrt(k), WithAlpha(c, c.a * 0.3f), BlendMode::Additive, out);
            break;
        }
    }
}

// Needs two points and a positive width. The view context is not read for lines.
void ShapePainter::PaintLine(const std::vector<Vector2>& points, float width, Color color, const Material& m,
                             const PaintContext&, DrawList& out) {
    if (points.size() < 2 || width <= 0) return;
    switch (m.Kind()) {
        case ShaderKind::Beam: {
            float k = 1;
            Color c = SplitIntensity(color * m.GetColor("Color_1EBFCD7D"), &k);
            // Each doubling of intensity adds 1. At intensity 4 the power is 2: the outer halo is
            // 6 line widths, the inner one 1.9 and the core 0.55, with the core a third of the way
            // to white. It turns fully white at 64.
            float power = std::log2(std::max(k, 1.0f));
            // Brighter beams burn whiter in the core and throw a wider halo.
            Color core = Color::Lerp(c, Color(1, 1, 1, c.a), Mathf::Clamp01(power / 6.0f));
            // Soft halos fading to nothing at their edges, and a hot core.
            out.AddSoftLine(points, width * (3.0f + 1.5f * power), WithAlpha(c, c.a * 0.45f), WithAlpha(c, 0.0f));
            out.AddSoftLine(points, width * (1.4f + 0.25f * power), WithAlpha(c, c.a * 0.8f), WithAlpha(c, 0.0f));
            out.AddLine(points, width * (0.45f + 0.05f * power), core, BlendMode::Additive);
            break;
        }
        case ShaderKind::Unlit: out.AddLine(points, width, color * m.GetColor("_Color"), BlendMode::Alpha); break;
        // Other kinds get a line with a faint halo of fixed proportion; intensity is dropped and
        // does not widen it.
        default: {
            Color c = SplitIntensity(color * m.MainColor(), nullptr);
            out.AddLine(points, width * 2.5f, WithAlpha(c, c.a * 0.25f), BlendMode::Additive);
            out.AddLine(points, width, c, BlendMode::Additive);
            break;
        }
    }
}

void ShapePainter::PaintParticle(Vector2 center, float radius, Color color, bool ring, const Material& m,
                                 DrawList& out) {
    // Particles this small would hardly cover a pixel, so no geometry is spent on them.
    if (radius <= 0.25f) return;
    float k = 1;
    Color tint = m.Kind() == ShaderKind::Particle ? m.GetColor("_HighlightColor") : m.MainColor();
    Color c = SplitIntensity(color * tint, &k);
    // The logarithm keeps bright particles from growing too large: intensity 1 gives a halo of one
    // radius, 4 gives 1.7.
    float halo = radius * (1.0f + 0.35f * std::log2(k));
    // Eight segments are enough below 4 pixels; 0 leaves the count to the draw list.
    int segments = radius < 4 ? 8 : 0;
    if (ring) {
        // The band lies inside the radius and is at least a pixel thick. At radius 10 and
        // intensity 1 it spans 8.2 to 10, and the glow fades out at 14.
        float w = std::max(radius * 0.18f, 1.0f);
        out.AddRing(center, radius - w, radius, c, segments, BlendMode::Additive);
        out.AddRadialGradient(center, radius, radius + halo * 0.4f, WithAlpha(c, c.a * 0.4f), WithAlpha(c, 0),
                              segments, BlendMode::Additive);
        return;
    }
    out.AddCircle(center, radius * 0.45f, c, segments, BlendMode::Additive);
    // Begins at the edge of the solid core at half its alpha and fades to nothing at the halo
    // radius.
    out.AddRadialGradient(center, radius * 0.45f, halo, WithAlpha(c, c.a * 0.5f), WithAlpha(c, 0), segments,
                          BlendMode::Additive);
}

}  // namespace deckstar
