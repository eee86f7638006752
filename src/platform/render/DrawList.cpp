/*
 * Turns 2D shapes into triangles in one shared vertex array and one shared index array. A shape
 * that passes its early checks calls Begin, pushes its vertices, pushes triangles offset by the
 * base index Begin returned, and calls End. End records the shape in commands and then either
 * extends the last batch or starts a new one, so drawing order is kept while neighbouring shapes
 * with equal state merge. The open shape lives in a single set of fields, so one shape must end
 * before the next begins.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace deckstar {

namespace {

// Twice the signed area of a triangle in pixel space; positive is the winding every shape uses.
float Cross(const Vertex& a, const Vertex& b, const Vertex& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Alpha alone does not decide: (0.5, 0, 0, 0) still counts as visible. Only a colour with no
// positive channel lets a shape be skipped.
bool Visible(Color c) { return c.a > 0.0f || c.r > 0.0f || c.g > 0.0f || c.b > 0.0f; }

}  // namespace

int DrawList::SegmentsFor(float radius) {
    // Growing with the square root keeps the gap between chord and arc at roughly 0.3 pixels
    // between the limits. Radius 100 gives 40 segments; the clamp holds at 8 up to radius 4 and at
    // 96 from radius 576.
    int n = static_cast<int>(std::ceil(std::sqrt(std::max(radius, 0.0f)) * 4.0f));
    return Mathf::Clamp(n, 8, 96);
}

int DrawList::Begin(TextureId texture, BlendMode blend) {
    openTexture = texture;
    openBlend = blend;
    openFirstIndex = static_cast<int>(indices.size());
    openFirstVertex = static_cast<int>(vertices.size());
    // Indices count from the start of the shared array, so callers add this base to their own
    // vertex numbers.
    return openFirstVertex;
}

void DrawList::End() {
    int count = static_cast<int>(indices.size()) - openFirstIndex;
    int vertexCount = static_cast<int>(vertices.size()) - openFirstVertex;
    if (count <= 0) {
        // A shape that produced no triangles, such as AddTriangles with only out-of-range indices,
        // takes its vertices back and leaves no command.
        vertices.resize(openFirstVertex);
        indices.resize(openFirstIndex);
        return;
    }
    // The clip is read here, not in Begin, so the rectangle in force when the shape ends is the
    // one it gets.
    DrawBatch command{openTexture, openBlend, clipped, clipped ? clip : ClipRect{}, openFirstIndex, count,
                      openFirstVertex, vertexCount};
    commands.push_back(command);
    if (!batches.empty()) {
        DrawBatch& last = batches.back();
        // Only the last batch is tried, since joining an earlier one would change the drawing
        // order. The index runs must also touch, because a batch is one unbroken range. Three
        // rectangles with equal state make three commands but one batch of 12 vertices and 18
        // indices.
        if (last.Texture == command.Texture && last.Blend == command.Blend && last.Clipped == command.Clipped &&
            last.Clip == command.Clip && last.FirstIndex + last.IndexCount == command.FirstIndex) {
            last.IndexCount += count;
            last.VertexCount += vertexCount;
            return;
        }
    }
    batches.push_back(command);
}

// The returned reference is good only until the next vertex is added, which may move the array.
Vertex& DrawList::PushVertex(float x, float y, Color color, float u, float v) {
    vertices.push_back(Vertex{x, y, color, u, v});
    return vertices.back();
}

void DrawList::PushTriangle(int a, int b, int c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void DrawList::AddTriangles(TextureId texture, BlendMode blend, const Vertex* src, int n, const int* idx, int ni) {
    if (!src || n <= 0 || !idx || ni < 3) return;
    int base = Begin(texture, blend);
    vertices.insert(vertices.end(), src, src + n);
    // Leftover indices that make no full triangle are dropped: 8 indices give 6, two triangles.
    int whole = ni - ni % 3;
    for (int i = 0; i < whole; i += 3) {
        // A triangle naming a vertex outside the given array would read past it in the backend.
        if (idx[i] < 0 || idx[i] >= n || idx[i + 1] < 0 || idx[i + 1] >= n || idx[i + 2] < 0 || idx[i + 2] >= n)
            continue;
        PushTriangle(base + idx[i], base + idx[i + 1], base + idx[i + 2]);
    }
    End();
}

void DrawList::AddQuad(TextureId texture, BlendMode blend, const Vertex& a, const Vertex& b, const Vertex& c,
                       const Vertex& d) {
    // The corners must follow the outline in order, because the quad is split along the diagonal
    // from a to c. Their winding is taken as given.
    int base = Begin(texture, blend);
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    vertices.push_back(d);
    PushTriangle(base, base + 1, base + 2);
    PushTriangle(base, base + 2, base + 3);
    End();
}

void DrawList::AddRect(float x, float y, float w, float h, Color color, TextureId texture, UvRect uv,
                       BlendMode blend) {
    if (w <= 0 || h <= 0) return;
    int base = Begin(texture, blend);
    PushVertex(x, y, color, uv.u0, uv.v0);
    PushVertex(x + w, y, color, uv.u1, uv.v0);
    PushVertex(x + w, y + h, color, uv.u1, uv.v1);
    PushVertex(x, y + h, color, uv.u0, uv.v1);
    PushTriangle(base, base + 1, base + 2);
    PushTriangle(base, base + 2, base + 3);
    End();
}

void DrawList::AddConvexPolygon(const std::vector<Vector2>& points, Color color, BlendMode blend) {
    AddConvexPolygon(points.data(), static_cast<int>(points.size()), color, blend);
}

void DrawList::AddConvexPolygon(const Vector2* points, int n, Color color, BlendMode blend) {
    if (!points || n < 3 || !Visible(color)) return;
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const Vector2& p = points[i];
        const Vector2& q = points[(i + 1) % n];
        // Sums to twice the signed area: the unit square (0,0), (1,0), (1,1), (0,1) gives 2, and
        // the same corners in reverse give -2.
        area += p.x * q.y - q.x * p.y;
    }
    // Points on one line end here, and so does a figure of eight whose two halves cancel out.
    if (std::fabs(area) < 1e-6f) return;
    int base = Begin(0, blend);
    for (int i = 0; i < n; ++i) PushVertex(points[i].x, points[i].y, color);
    // A fan from the first corner; reversed for points given the other way round.
    for (int i = 1; i + 1 < n; ++i) {
        if (area > 0)
            PushTriangle(base, base + i, base + i + 1);
        else
            PushTriangle(base, base + i + 1, base + i);
    }
    End();
}

void DrawList::AddPolygon(const Vector2* points, int n, Color color, BlendMode blend) {
    if (!points || n < 3 || !Visible(color)) return;
    float area = 0;
    for (int i = 0; i < n; ++i) area += points[i].x * points[(i + 1) % n].y - points[(i + 1) % n].x * points[i].y;
    if (std::fabs(area) < 1e-6f) return;
    // Multiplying by the outline's sign makes a convex corner positive whichever way the points
    // run, so the ear tests below need only one form.
    float sign = area > 0 ? 1.0f : -1.0f;
    auto cross = [&](int a, int b, int c) {
        return ((points[b].x - points[a].x) * (points[c].y - points[a].y) -
                (points[b].y - points[a].y) * (points[c].x - points[a].x)) * sign;
    };
    int base = Begin(0, blend);
    for (int i = 0; i < n; ++i) PushVertex(points[i].x, points[i].y, color);
    std::vector<int> ring(n);
    for (int i = 0; i < n; ++i) ring[i] = i;
    int guard = 0;
    // Ear clipping: a pass cuts off one convex corner whose triangle holds no other remaining
    // corner, then starts over on the smaller ring. A pass either removes a corner or leaves the
    // loop, so at most n - 3 ears are cut.
    while (ring.size() > 3 && guard < n * n) {
        ++guard;
        int m = static_cast<int>(ring.size());
        bool clipped = false;
        for (int k = 0; k < m; ++k) {
            int a = ring[(k + m - 1) % m], b = ring[k], c = ring[(k + 1) % m];
            if (cross(a, b, c) <= 0) continue;  // reflex corner
            bool empty = true;
            for (int q : ring) {
                if (q == a || q == b || q == c) continue;
                // Zero counts as inside, so a corner lying exactly on the triangle's edge also
                // blocks the ear.
                if (cross(a, b, q) >= 0 && cross(b, c, q) >= 0 && cross(c, a, q) >= 0) { empty = false; break; }
            }
            if (!empty) continue;
            if (sign > 0) PushTriangle(base + a, base + b, base + c); else PushTriangle(base + a, base + c, base + b);
            ring.erase(ring.begin() + k);
            clipped = true;
            break;
        }
        // A self-touching outline has no ear left: fan the rest rather than drop it.
        if (!clipped) break;
    }
    // After normal clipping three corners remain and this adds the last triangle, making n - 2 in
    // total. A triangle given as input comes straight here.
    for (size_t k = 1; k + 1 < ring.size(); ++k) {
        int a = ring[0], b = ring[k], c = ring[k + 1];
        if (sign > 0) PushTriangle(base + a, base + b, base + c); else PushTriangle(base + a, base + c, base + b);
    }
    End();
}

void DrawList::AddCircle(Vector2 center, float radius, Color color, int segments, BlendMode blend) {
    if (radius <= 0 || !Visible(color)) return;
    // Any count below 3 asks for one chosen from the radius.
    if (segments < 3) segments = SegmentsFor(radius);
    int base = Begin(0, blend);
    PushVertex(center.x, center.y, color);
    for (int i = 0; i < segments; ++i) {
        float t = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        PushVertex(center.x + radius * std::cos(t), center.y + radius * std::sin(t), color);
    }
    // The centre is at base and the rim starts at base + 1. The modulo closes the circle: with 8
    // segments the last triangle is base, base + 8, base + 1.
    for (int i = 0; i < segments; ++i) PushTriangle(base, base + 1 + i, base + 1 + (i + 1) % segments);
    End();
}

void DrawList::AddRing(Vector2 center, float innerRadius, float outerRadius, Color color, int segments,
                       BlendMode blend) {
    AddRadialGradient(center, innerRadius, outerRadius, color, color, segments, blend);
}

void DrawList::AddRadialGradient(Vector2 center, float innerRadius, float outerRadius, Color innerColor,
                                 Color outerColor, int segments, BlendMode blend) {
    innerRadius = std::max(innerRadius, 0.0f);
    // A negative inner radius has become 0 by now, so it draws a full disc, while an outer radius
    // no larger than the inner draws nothing.
    if (outerRadius <= innerRadius || (!Visible(innerColor) && !Visible(outerColor))) return;
    if (segments < 3) segments = SegmentsFor(outerRadius);
    int base = Begin(0, blend);
    if (innerRadius <= 0) {
        // A fan from the centre: a ring of zero width would be half made of triangles with no
        // area, and SDL's software renderer takes such pairs for flat rectangles.
        PushVertex(center.x, center.y, innerColor);
        for (int i = 0; i < segments; ++i) {
            float t = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
            PushVertex(center.x + outerRadius * std::cos(t), center.y + outerRadius * std::sin(t), outerColor);
        }
        for (int i = 0; i < segments; ++i) PushTriangle(base, base + 1 + i, base + 1 + (i + 1) % segments);
        End();
        return;
    }
    for (int i = 0; i < segments; ++i) {
        float t = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        float c = std::cos(t), s = std::sin(t);
        // Inner and outer vertices alternate, so step i owns base + 2i and base + 2i + 1, and 8
        // segments make 16 vertices and 16 triangles.
        PushVertex(center.x + innerRadius * c, center.y + innerRadius * s, innerColor);
        PushVertex(center.x + outerRadius * c, center.y + outerRadius * s, outerColor);
    }
    for (int i = 0; i < segments; ++i) {
        int i0 = base + 2 * i, o0 = i0 + 1;
        int i1 = base + 2 * ((i + 1) % segments), o1 = i1 + 1;
        PushTriangle(i0, o0, o1);
        PushTriangle(i0, o1, i1);
    }
    End();
}

void DrawList::AddLine(const std::vector<Vector2>& points, float width, Color color, BlendMode blend, bool closed) {
    AddLine(points.data(), static_cast<int>(points.size()), width, color, blend, closed);
}

void DrawList::MitreOffsets(const Vector2* points, int n, float half, bool closed, std::vector<Vector2>& out) {
    out.resize(n);
    for (int i = 0; i < n; ++i) {
        // The offset at each point follows the mean of its two segment normals (a mitre), limited
        // so that sharp turns do not throw spikes across the screen.
        bool hasPrev = i > 0 || closed, hasNext = i + 1 < n || closed;
        // An open line's end has one neighbour; the missing direction stays zero, so the end is
        // cut square to its only segment.
        Vector2 dPrev = hasPrev ? (points[i] - points[(i + n - 1) % n]).Normalized() : Vector2{};
        Vector2 dNext = hasNext ? (points[(i + 1) % n] - points[i]).Normalized() : Vector2{};
        Vector2 dir = (dPrev + dNext).Normalized();
        // When the line doubles straight back the two directions cancel, so the outgoing one is
        // used alone.
        if (dir.SqrMagnitude() == 0) dir = dNext.SqrMagnitude() > 0 ? dNext : dPrev;
        Vector2 normal{-dir.y, dir.x};
        Vector2 segNormal = dNext.SqrMagnitude() > 0 ? Vector2{-dNext.y, dNext.x} : Vector2{-dPrev.y, dPrev.x};
        float cosHalf = Vector2::Dot(normal, segNormal);
        // cosHalf is the cosine of half the turn. A right-angle turn gives about 0.707, so half a
        // width of 5 becomes 7.07 along the mitre and the line keeps its thickness. From 0.25 down
        // the length stays at four times half the width.
        float scale = cosHalf > 0.25f ? 1.0f / cosHalf : 4.0f;
        out[i] = normal * (half * scale);
    }
}

// Reads positions back by index, so the four vertices must already be pushed. The winding of the
// first triangle decides the order for both.
void DrawList::PushStripQuad(int a, int b, int c, int d) {
    // a, b across one point and c, d across the next; keep the shared winding whichever way the
    // segment runs.
    if (Cross(vertices[a], vertices[c], vertices[d]) >= 0) {
        PushTriangle(a, c, d);
        PushTriangle(a, d, b);
    } else {
        PushTriangle(a, d, c);
        PushTriangle(a, b, d);
    }
}

void DrawList::AddLine(const Vector2* points, int n, float width, Color color, BlendMode blend, bool closed) {
    if (!points || n < 2 || width <= 0 || !Visible(color)) return;
    // Closing a two-point line would draw the same segment twice, there and back.
    if (n < 3) closed = false;
    std::vector<Vector2> offsets;
    MitreOffsets(points, n, width * 0.5f, closed, offsets);
    int base = Begin(0, blend);
    for (int i = 0; i < n; ++i) {
        PushVertex(points[i].x + offsets[i].x, points[i].y + offsets[i].y, color);
        PushVertex(points[i].x - offsets[i].x, points[i].y - offsets[i].y, color);
    }
    int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        int j = (i + 1) % n;
        // Repeated points make a segment without area. If every segment is skipped, End drops the
        // vertices too.
        if ((points[j] - points[i]).SqrMagnitude() == 0) continue;
        PushStripQuad(base + 2 * i, base + 2 * i + 1, base + 2 * j, base + 2 * j + 1);
    }
    End();
}

void DrawList::AddSoftLine(const std::vector<Vector2>& points, float width, Color centerColor, Color edgeColor,
                           BlendMode blend) {
    const int n = static_cast<int>(points.size());
    if (n < 2 || width <= 0 || (!Visible(centerColor) && !Visible(edgeColor))) return;
    std::vector<Vector2> offsets;
    MitreOffsets(points.data(), n, width * 0.5f, false, offsets);
    int base = Begin(0, blend);
    for (int i = 0; i < n; ++i) {
        const Vector2& p = points[i];
        // Three vertices a point, edge, centre, edge, let the colour fade from the middle to both
        // sides. A segment is then two strips sharing the centre line, at offsets 0, 1 and 2 from
        // base + 3i.
        PushVertex(p.x + offsets[i].x, p.y + offsets[i].y, edgeColor);
        PushVertex(p.x, p.y, centerColor);
        PushVertex(p.x - offsets[i].x, p.y - offsets[i].y, edgeColor);
    }
    for (int i = 0; i + 1 < n; ++i) {
        if ((points[i + 1] - points[i]).SqrMagnitude() == 0) continue;
        int a = base + 3 * i, c = base + 3 * (i + 1);
        PushStripQuad(a, a + 1, c, c + 1);
        PushStripQuad(a + 1, a + 2, c + 1, c + 2);
    }
    End();
}

void DrawList::SetClipRect(int x, int y, int w, int h) {
    clipped = true;
    // Negative sizes become 0, leaving an empty rectangle with clipping still on.
    clip = ClipRect{x, y, std::max(w, 0), std::max(h, 0)};
}

void DrawList::ClearClipRect() {
    clipped = false;
    clip = ClipRect{};
}

DrawStats DrawList::Stats() const {
    return DrawStats{static_cast<int>(commands.size()), static_cast<int>(batches.size()),
                     static_cast<int>(vertices.size()), static_cast<int>(indices.size())};
}

void DrawList::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    commands.clear();
    // The clip goes with the shapes, so it does not carry over to what is drawn next.
    clipped = false;
    clip = ClipRect{};
}

void DrawList::Reserve(int vertexCount, int indexCount) {
    vertices.reserve(vertexCount);
    indices.reserve(indexCount);
}

}  // namespace deckstar
