#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace deckstar {

// One corner of a triangle, in window pixels (x right, y down). Colours may exceed 1 for glow;
// backends clamp when they convert.
struct Vertex {
    float x = 0, y = 0;
    Color color;
    float u = 0, v = 0;
};

enum class BlendMode { Alpha, Additive };

// 0 means no texture: the triangles are filled with their vertex colours.
using TextureId = uint32_t;

struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ClipRect&) const = default;
};

struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// A run of indices drawn with one texture, blend mode and clip rectangle. The indices are
// absolute positions in DrawList::Vertices().
struct DrawBatch {
    TextureId Texture = 0;
    BlendMode Blend = BlendMode::Alpha;
    bool Clipped = false;
    ClipRect Clip;
    int FirstIndex = 0;
    int IndexCount = 0;
    int FirstVertex = 0;
    int VertexCount = 0;
};

struct DrawStats {
    int Commands = 0;  // Add... calls that produced triangles
    int Batches = 0;   // runs after merging
    int Vertices = 0;
    int Indices = 0;
};

// Everything drawn in one frame, world pass first, then the interface pass. Each Add call is
// kept as a command; consecutive commands with the same texture, blend mode and clip merge into
// one batch, so a backend can submit thousands of shapes in a handful of calls.
class DrawList {
public:
    static constexpr int AutoSegments = 0;

    void AddTriangles(TextureId texture, BlendMode blend, const Vertex* vertices, int n, const int* indices, int ni);
    // Corners in order around the quad.
    void AddQuad(TextureId texture, BlendMode blend, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
    void AddRect(float x, float y, float w, float h, Color color, TextureId texture = 0, UvRect uv = {},
                 BlendMode blend = BlendMode::Alpha);
    void AddConvexPolygon(const std::vector<Vector2>& points, Color color, BlendMode blend = BlendMode::Alpha);
    void AddConvexPolygon(const Vector2* points, int n, Color color, BlendMode blend = BlendMode::Alpha);
    // Any simple polygon, concave ones included (ear clipping); n - 2 triangles.
    void AddPolygon(const Vector2* points, int n, Color color, BlendMode blend = BlendMode::Alpha);
    void AddCircle(Vector2 center, float radius, Color color, int segments = AutoSegments,
                   BlendMode blend = BlendMode::Alpha);
    void AddRing(Vector2 center, float innerRadius, float outerRadius, Color color, int segments = AutoSegments,
                 BlendMode blend = BlendMode::Alpha);
    // A ring whose colour runs from inner to outer edge: soft glows and halos.
    void AddRadialGradient(Vector2 center, float innerRadius, float outerRadius, Color innerColor, Color outerColor,
                           int segments = AutoSegments, BlendMode blend = BlendMode::Alpha);
    // A polyline with mitred joins; closed joins the last point back to the first.
    void AddLine(const std::vector<Vector2>& points, float width, Color color, BlendMode blend = BlendMode::Alpha,
                 bool closed = false);
    void AddLine(const Vector2* points, int n, float width, Color color, BlendMode blend = BlendMode::Alpha,
                 bool closed = false);

    // An open polyline whose colour runs from its centre line out to both edges: soft beams.
    void AddSoftLine(const std::vector<Vector2>& points, float width, Color centerColor, Color edgeColor,
                     BlendMode blend = BlendMode::Additive);

    void SetClipRect(int x, int y, int w, int h);
    void ClearClipRect();
    bool HasClipRect() const { return clipped; }

    const std::vector<DrawBatch>& Batches() const { return batches; }
    // The same triangles, one entry per Add call (what an unbatched backend submits).
    const std::vector<DrawBatch>& Commands() const { return commands; }
    const std::vector<Vertex>& Vertices() const { return vertices; }
    const std::vector<int>& Indices() const { return indices; }
    DrawStats Stats() const;
    bool Empty() const { return indices.empty(); }

    void Clear();
    void Reserve(int vertexCount, int indexCount);

    // Segment count used for AutoSegments: grows with the radius so small shapes stay cheap.
    static int SegmentsFor(float radius);

private:
    // Opens a command; returns the index of its first vertex.
    int Begin(TextureId texture, BlendMode blend);
    void End();
    Vertex& PushVertex(float x, float y, Color color, float u = 0, float v = 0);
    void PushTriangle(int a, int b, int c);
    void PushStripQuad(int a, int b, int c, int d);
    static void MitreOffsets(const Vector2* points, int n, float half, bool closed, std::vector<Vector2>& out);

    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<DrawBatch> batches;
    std::vector<DrawBatch> commands;
    bool clipped = false;
    ClipRect clip;
    TextureId openTexture = 0;
    BlendMode openBlend = BlendMode::Alpha;
    int openFirstIndex = 0;
    int openFirstVertex = 0;
};

}  // namespace deckstar
