/*
 * Tests the geometry a DrawList builds and how a backend counts it, with no window or GPU. A table
 * of shapes is tessellated, and each result is compared with exact vertex and index counts, then
 * walked triangle by triangle for index range, winding and area. Further tests cover input that
 * must draw nothing, segment limits, index rebasing and the merging of neighbouring commands into
 * batches. The last one submits a list to the null backend twice, batched and unbatched, then
 * takes a texture through its life.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/NullRenderBackend.h"

namespace deckstar {
namespace {

// Cross product of the edges a-b and a-c, which is twice the triangle's area. With y pointing
// down, it is positive when the corners run clockwise on screen: (0,0), (10,0), (10,10) gives 100,
// and the reverse order gives -100.
float SignedArea2(const Vertex& a, const Vertex& b, const Vertex& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Every triangle of the list: indices in range and the shared winding (positive area in
// window pixels). Returns the summed area.
float CheckTriangles(const DrawList& list) {
    const auto& v = list.Vertices();
    const auto& idx = list.Indices();
    EXPECT_EQ(idx.size() % 3, 0u);
    float area = 0;
    // Testing i + 2 rather than subtracting from the unsigned size keeps an empty list from
    // wrapping around, and skips an incomplete last triangle.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(idx[i + k], 0);
            EXPECT_LT(idx[i + k], static_cast<int>(v.size()));
        }
        float a = SignedArea2(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]);
        EXPECT_GE(a, -1e-3f) << "triangle " << i / 3 << " winds the other way";
        // Zero-area triangles are not harmless: SDL's software renderer takes such pairs for
        // flat rectangles and fills them with one colour.
        EXPECT_GT(std::fabs(a), 1e-4f) << "triangle " << i / 3 << " has no area";
        // Halved because SignedArea2 returns double the area. The sum keeps its sign, so a flipped
        // triangle would also lower the total.
        area += a * 0.5f;
    }
    return area;
}

struct ShapeCase {
    const char* Name;
    // A plain function pointer, so the lambdas in the table cannot capture; they reach shared
    // points through the constants below.
    void (*Add)(DrawList&);
    int Vertices;
    int Indices;
    float Area;  // 0: not checked
};

const std::vector<Vector2> kSquareCw = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
// Same corners as kSquareCw in reverse order. Its table row expects area +100, so the list has to
// turn the winding round itself.
const std::vector<Vector2> kSquareCcw = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
// An arrowhead: concave at (5, 6).
const std::vector<Vector2> kArrow = {{5, 0}, {10, 10}, {5, 6}, {0, 10}};

// Expected counts follow from the tessellation. A convex polygon of n points gives n - 2
// triangles, so the hexagon has 12 indices. A circle adds a centre vertex: 16 + 1 vertices and 16
// * 3 indices. A ring has two vertices and two triangles per segment, but a gradient with inner
// radius 0 becomes a fan around one centre. An open line has two vertices per point, a soft line
// three. The closed line of width 2 covers 12 * 12 - 8 * 8 = 80.
const ShapeCase kShapes[] = {
    {"square", [](DrawList& d) { d.AddConvexPolygon(kSquareCw, Color::White()); }, 4, 6, 100},
    {"square reversed", [](DrawList& d) { d.AddConvexPolygon(kSquareCcw, Color::White()); }, 4, 6, 100},
    {"hexagon", [](DrawList& d) {
         std::vector<Vector2> p;
         // 1.0471976 is a sixth of a turn in radians, giving a unit hexagon of area 1.5 * sqrt(3).
         for (int i = 0; i < 6; ++i) p.push_back({std::cos(i * 1.0471976f), std::sin(i * 1.0471976f)});
         d.AddConvexPolygon(p, Color::White());
     }, 6, 12, 2.598076f},
    {"concave arrow", [](DrawList& d) { d.AddPolygon(kArrow.data(), 4, Color::White()); }, 4, 6, 30},
    {"circle 16", [](DrawList& d) { d.AddCircle({50, 50}, 10, Color::White(), 16); }, 17, 48,
     0.5f * 16 * 100 * std::sin(2 * 3.14159265f / 16)},
    {"ring 12", [](DrawList& d) { d.AddRing({0, 0}, 5, 10, Color::White(), 12); }, 24, 72,
     0.5f * 12 * (100 - 25) * std::sin(2 * 3.14159265f / 12)},
    {"glow from the centre", [](DrawList& d) {
         d.AddRadialGradient({0, 0}, 0, 10, Color::White(), Color::Clear(), 12);
     }, 13, 36, 0.5f * 12 * 100 * std::sin(2 * 3.14159265f / 12)},
    {"line 3 points", [](DrawList& d) { d.AddLine(std::vector<Vector2>{{0, 0}, {10, 0}, {10, 10}}, 2, Color::White()); },
     6, 12, 0},
    {"line backwards", [](DrawList& d) { d.AddLine(std::vector<Vector2>{{10, 10}, {10, 0}, {0, 0}}, 2, Color::White()); },
     6, 12, 0},
    {"soft line", [](DrawList& d) {
         d.AddSoftLine(std::vector<Vector2>{{0, 0}, {0, 10}, {10, 10}}, 4, Color::White(), Color::Clear());
     }, 9, 24, 0},
    {"closed line", [](DrawList& d) { d.AddLine(kSquareCw, 2, Color::White(), BlendMode::Alpha, true); }, 8, 24, 80},
    {"rect", [](DrawList& d) { d.AddRect(1, 2, 3, 4, Color::White()); }, 4, 6, 12},
};

TEST(DrawListTessellation, VertexCountsWindingAndArea) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.Name);
        DrawList list;
        c.Add(list);
        EXPECT_EQ(list.Stats().Vertices, c.Vertices);
        EXPECT_EQ(list.Stats().Indices, c.Indices);
        float area = CheckTriangles(list);
        // The tolerance is relative, 0.1 percent, so the square of area 100 may be off by 0.1.
        if (c.Area > 0) { EXPECT_NEAR(area, c.Area, c.Area * 1e-3f); }
    }
}

TEST(DrawListTessellation, DegenerateInputDrawsNothing) {
    DrawList list;
    list.AddConvexPolygon(std::vector<Vector2>{{0, 0}, {1, 1}}, Color::White());
    list.AddConvexPolygon(std::vector<Vector2>{{0, 0}, {1, 1}, {2, 2}}, Color::White());  // no area
    list.AddCircle({0, 0}, 0, Color::White());
    list.AddRing({0, 0}, 5, 5, Color::White());
    list.AddLine(std::vector<Vector2>{{0, 0}}, 3, Color::White());
    list.AddRect(0, 0, -1, 5, Color::White());
    // Valid shape but fully transparent, so it is dropped like the shapes without area.
    list.AddCircle({0, 0}, 5, Color::Clear());
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.Stats().Vertices, 0);
    // Rejected calls must not count as commands either.
    EXPECT_EQ(list.Stats().Commands, 0);
    EXPECT_TRUE(list.Batches().empty());
}

TEST(DrawListTessellation, AutomaticSegmentsGrowWithRadiusWithinLimits) {
    EXPECT_EQ(DrawList::SegmentsFor(0.5f), 8);
    EXPECT_LT(DrawList::SegmentsFor(10), DrawList::SegmentsFor(200));
    EXPECT_EQ(DrawList::SegmentsFor(1e6f), 96);
}

TEST(DrawListTessellation, TrianglesWithOutOfRangeIndicesAreDropped) {
    Vertex v[3] = {{0, 0, Color::White(), 0, 0}, {10, 0, Color::White(), 1, 0}, {0, 10, Color::White(), 0, 1}};
    // Three triangles: the first is valid, the second uses 7 with only three vertices, the third
    // has a negative index. Only the first survives.
    int idx[] = {0, 1, 2, 0, 1, 7, 2, -1, 0};
    DrawList list;
    list.AddQuad(0, BlendMode::Alpha, v[0], v[1], v[2], v[2]);  // offsets the next command's base
    list.AddTriangles(0, BlendMode::Alpha, v, 3, idx, 9);
    // Six indices from the quad plus three from the surviving triangle. ASSERT stops here on
    // failure, before element 6 is read.
    ASSERT_EQ(list.Stats().Indices, 6 + 3);
    EXPECT_EQ(list.Indices()[6], 4);  // rebased onto the vertices of that call
}

TEST(DrawListBatching, ConsecutiveCommandsWithSameStateMerge) {
    DrawList list;
    for (int i = 0; i < 100; ++i) list.AddCircle({float(i), 0}, 3, Color::White(), 8);
    list.AddRect(0, 0, 10, 10, Color::White(), 7);                              // texture breaks the run
    list.AddRect(0, 0, 10, 10, Color::White(), 7);                              // merges with the previous
    list.AddCircle({0, 0}, 3, Color::White(), 8, BlendMode::Additive);          // blend breaks it
    list.AddCircle({0, 0}, 3, Color::White(), 8, BlendMode::Additive);
    list.SetClipRect(0, 0, 20, 20);
    list.AddCircle({0, 0}, 3, Color::White(), 8, BlendMode::Additive);          // clip breaks it
    list.SetClipRect(0, 0, 20, 20);
    list.AddCircle({0, 0}, 3, Color::White(), 8, BlendMode::Additive);          // same clip: merges
    list.SetClipRect(5, 0, 20, 20);
    list.AddCircle({0, 0}, 3, Color::White(), 8, BlendMode::Additive);          // other clip
    list.ClearClipRect();
    list.AddCircle({0, 0}, 3, Color::White(), 8, BlendMode::Additive);          // unclipped again

    DrawStats s = list.Stats();
    // 100 circles, 2 rectangles and 6 more circles; setting or clearing the clip is not a command.
    EXPECT_EQ(s.Commands, 108);
    ASSERT_EQ(s.Batches, 6);
    const auto& b = list.Batches();
    // An 8-segment circle has 9 vertices and 24 indices.
    EXPECT_EQ(b[0].IndexCount, 100 * 24);
    EXPECT_EQ(b[0].VertexCount, 100 * 9);
    EXPECT_EQ(b[1].Texture, 7u);
    EXPECT_EQ(b[2].Blend, BlendMode::Additive);
    EXPECT_TRUE(b[3].Clipped);
    EXPECT_EQ(b[3].IndexCount, 2 * 24);
    EXPECT_EQ(b[4].Clip.x, 5);
    // Same texture, blend and clip state as b[2], yet a separate batch: only neighbours merge,
    // which preserves drawing order.
    EXPECT_FALSE(b[5].Clipped);
    // Batches tile the index buffer in order with nothing lost.
    int next = 0;
    for (const DrawBatch& batch : b) {
        EXPECT_EQ(batch.FirstIndex, next);
        next += batch.IndexCount;
    }
    EXPECT_EQ(next, s.Indices);

    list.Clear();
    EXPECT_EQ(list.Stats().Batches, 0);
    // Clear also resets the clip, so it cannot leak into the next use of the list.
    EXPECT_FALSE(list.HasClipRect());
}

TEST(NullRenderBackend, CountsFramesCallsAndTextures) {
    NullRenderBackend backend(320, 480);
    EXPECT_EQ(backend.OutputSize(), Vector2(320, 480));
    DrawList list;
    for (int i = 0; i < 10; ++i) list.AddCircle({0, 0}, 3, Color::White(), 8);
    list.AddCircle({0, 0}, 3, Color::White(), 8, BlendMode::Additive);

    backend.BeginFrame(Color(0.1f, 0.2f, 0.3f, 1));
    backend.Submit(list);
    backend.EndFrame();
    EXPECT_EQ(backend.FrameCount(), 1);
    EXPECT_EQ(backend.LastClearColor(), Color(0.1f, 0.2f, 0.3f, 1));
    // The ten circles with the default blend merge into one call, and the additive one makes the
    // second.
    EXPECT_EQ(backend.DrawCalls(), 2);
    EXPECT_EQ(backend.Vertices(), 11 * 9);
    EXPECT_EQ(backend.Triangles(), 11 * 8);

    EXPECT_TRUE(backend.SetBatching(false));
    backend.BeginFrame(Color::Black());
    // The same list again: submitting does not consume it. Without batching each command is its
    // own call, and 11 rather than 13 shows that the call counter restarts per frame while
    // FrameCount keeps adding up.
    backend.Submit(list);
    backend.EndFrame();
    EXPECT_EQ(backend.FrameCount(), 2);
    EXPECT_EQ(backend.DrawCalls(), 11);
    EXPECT_FALSE(backend.SaveScreenshot("/tmp/never.png"));

    // Four bytes per pixel for a 2 by 3 texture.
    std::vector<uint8_t> px(2 * 3 * 4, 9);
    TextureId t = backend.CreateTexture(2, 3, px.data());
    EXPECT_NE(t, 0u);
    // Id 0 reports failure, here for an empty size and then for null pixels.
    EXPECT_EQ(backend.CreateTexture(0, 3, px.data()), 0u);
    EXPECT_EQ(backend.CreateTexture(2, 3, nullptr), 0u);
    px.assign(px.size(), 4);
    backend.UpdateTexture(t, px.data());
    ASSERT_NE(backend.FindTexture(t), nullptr);
    EXPECT_EQ(backend.FindTexture(t)->Pixels[0], 4);
    // Counts UpdateTexture calls only; creation is not included.
    EXPECT_EQ(backend.FindTexture(t)->Updates, 1);
    backend.DestroyTexture(t);
    backend.DestroyTexture(t);  // twice is harmless
    EXPECT_EQ(backend.TextureCount(), 0);
}

}  // namespace
}  // namespace deckstar
