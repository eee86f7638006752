#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/SoftwareRasterizer.h"

namespace deckstar {
namespace {

// A small target with its own pixels, cleared to one colour.
struct Target {
    int W, H;
    std::vector<uint32_t> Pixels;
    SoftwareRasterizer Raster;

    Target(int w, int h, Color clear = Color(0, 0, 0, 1)) : W(w), H(h), Pixels(static_cast<size_t>(w) * h) {
        Raster.SetTarget(Pixels.data(), w, h, w * 4);
        Raster.Clear(clear);
    }
    void Draw(const DrawList& list, const std::map<TextureId, RasterTexture>& textures = {}) {
        Raster.Draw(list, [&](TextureId id) -> const RasterTexture* {
            auto it = textures.find(id);
            return it == textures.end() ? nullptr : &it->second;
        });
    }
    uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * W + x]; }
    int Red(int x, int y) const { return static_cast<int>((At(x, y) >> 16) & 0xFF); }
    int Green(int x, int y) const { return static_cast<int>((At(x, y) >> 8) & 0xFF); }
    int Blue(int x, int y) const { return static_cast<int>(At(x, y) & 0xFF); }
    int Count(uint32_t value) const {
        int n = 0;
        for (uint32_t p : Pixels) n += p == value;
        return n;
    }
};

// Triangles that share edges (a fan, a ring strip, a quad's diagonal) cover each pixel once: a
// translucent shape shows one level of blending all over, with no darker seams or gaps.
TEST(SoftwareRasterizer, SharedEdgesAreDrawnOnce) {
    struct Case {
        const char* Name;
        void (*Add)(DrawList&, Color);
        double Area;  // pixels the shape covers
    };
    const Case cases[] = {
        {"circle fan", [](DrawList& l, Color c) { l.AddCircle({50.3f, 40.7f}, 25.0f, c, 64); }, M_PI * 25 * 25},
        {"ring strip", [](DrawList& l, Color c) { l.AddRing({50, 40}, 10.0f, 30.0f, c, 48); },
         M_PI * (30 * 30 - 10 * 10)},
        {"quad", [](DrawList& l, Color c) { l.AddRect(10.25f, 5.5f, 60.0f, 30.0f, c); }, 60.0 * 30.0},
        {"round outline with repeated corners",
         [](DrawList& l, Color c) {
             // As a fully rounded rectangle gives them: each quarter ends where the next begins.
             std::vector<Vector2> points;
             for (int q = 0; q < 4; ++q)
                 for (int i = 0; i <= 4; ++i) {
                     float a = static_cast<float>(M_PI) * (0.5f * q + 0.125f * i);
                     points.push_back({50 + 30 * std::cos(a), 40 + 30 * std::sin(a)});
                 }
             l.AddConvexPolygon(points, c);
         },
         // A 16-gon of radius 30.
         0.5 * 16 * 30 * 30 * std::sin(2 * M_PI / 16)},
        {"concave polygon",
         [](DrawList& l, Color c) {
             const Vector2 arrow[] = {{50, 5}, {90, 70}, {50, 45}, {10, 70}};
             l.AddPolygon(arrow, 4, c);
         },
         0.5 * 80 * 65 - 0.5 * 80 * 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Target t(100, 80);
        DrawList list;
        c.Add(list, Color(1, 1, 1, 0.5f));
        t.Draw(list);
        const uint32_t once = 0xFF808080u;  // white at half over black
        int covered = t.Count(once);
        int background = t.Count(0xFF000000u);
        EXPECT_EQ(covered + background, t.W * t.H) << "some pixels were blended twice";
        EXPECT_NEAR(covered, c.Area, c.Area * 0.03 + 4);
    }
}

// A flat convex fan is filled as one polygon; the same triangles given in another order go
// through the triangle filler. Both must give exactly the same pixels, for outlines of any size,
// place and direction, with corners on and off the pixel grid.
TEST(SoftwareRasterizer, FanFilledAsOnePolygonMatchesItsTriangles) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int asPolygons = 0;
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        const float radius = trial % 3 == 0 ? 0.5f + 4.0f * unit(rng) : 2.0f + 120.0f * unit(rng);
        const Vector2 centre{-40.0f + 200.0f * unit(rng), -40.0f + 160.0f * unit(rng)};
        const int n = 3 + static_cast<int>(unit(rng) * 14);
        const bool snap = trial % 4 == 0;  // corners exactly on pixel centres and edges
        std::vector<float> angles;
        for (int i = 0; i < n; ++i) angles.push_back(6.2831853f * unit(rng));
        std::sort(angles.begin(), angles.end());
        if (trial % 2) std::reverse(angles.begin(), angles.end());  // the other winding
        std::vector<Vertex> corners;
        for (float a : angles) {
            float x = centre.x + radius * std::cos(a), y = centre.y + radius * 0.7f * std::sin(a);
            if (snap) { x = std::round(x * 2) / 2; y = std::round(y * 2) / 2; }
            corners.push_back({x, y, Color(1, 1, 1, 0.5f)});
        }
        std::vector<int> fan, shuffled;
        for (int i = 1; i + 1 < n; ++i) {
            fan.insert(fan.end(), {0, i, i + 1});
            shuffled.insert(shuffled.begin(), {i, i + 1, 0});  // same triangles, not a fan's order
        }
        Target a(160, 120), b(160, 120);
        DrawList one, other;
        one.AddTriangles(0, BlendMode::Alpha, corners.data(), n, fan.data(), static_cast<int>(fan.size()));
        other.AddTriangles(0, BlendMode::Alpha, corners.data(), n, shuffled.data(), static_cast<int>(shuffled.size()));
        a.Draw(one);
        asPolygons += a.Raster.TrianglesDrawn() == 1;
        b.Draw(other);
        int differing = 0;
        for (size_t i = 0; i < a.Pixels.size(); ++i) differing += a.Pixels[i] != b.Pixels[i];
        EXPECT_EQ(differing, 0);
        // (Snapped corners can make the outline concave, and then its fan overlaps itself.)
        if (!snap) { EXPECT_EQ(b.Count(0xFF000000u) + b.Count(0xFF808080u), 160 * 120) << "blended twice somewhere"; }
    }
    EXPECT_GT(asPolygons, 200);  // the polygon path was taken (the rest: concave, off the target or too small)
}

TEST(SoftwareRasterizer, BlendsLikeSdl) {
    struct Case {
        const char* Name;
        Color Fill;
        BlendMode Blend;
        int R, G, B;  // expected over a (0.2, 0.4, 0.6) background: bytes 51, 102, 153
    };
    const Case cases[] = {
        {"opaque replaces", Color(1, 0.5f, 0, 1), BlendMode::Alpha, 255, 128, 0},
        {"alpha mixes", Color(1, 1, 1, 0.5f), BlendMode::Alpha, 153, 179, 204},
        {"additive adds and saturates", Color(1, 1, 0, 0.8f), BlendMode::Additive, 255, 255, 153},
        {"additive with no light leaves it", Color(0, 0, 0, 1), BlendMode::Additive, 51, 102, 153},
        {"colours above one are clamped", Color(3, 0, 0, 1), BlendMode::Alpha, 255, 0, 0},
        {"fully transparent draws nothing", Color(1, 1, 1, 0), BlendMode::Alpha, 51, 102, 153},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Target t(8, 8, Color(0.2f, 0.4f, 0.6f, 1));
        DrawList list;
        list.AddRect(0, 0, 8, 8, c.Fill, 0, {}, c.Blend);
        t.Draw(list);
        EXPECT_NEAR(t.Red(4, 4), c.R, 1);
        EXPECT_NEAR(t.Green(4, 4), c.G, 1);
        EXPECT_NEAR(t.Blue(4, 4), c.B, 1);
    }
}

TEST(SoftwareRasterizer, InterpolatesVertexColours) {
    Target t(101, 4);
    DrawList list;
    Vertex a{0, 0, Color(0, 0, 0, 1)}, b{101, 0, Color(1, 0, 0, 1)}, c{101, 4, Color(1, 0, 0, 1)},
        d{0, 4, Color(0, 0, 0, 1)};
    list.AddQuad(0, BlendMode::Alpha, a, b, c, d);
    t.Draw(list);
    for (int x : {0, 25, 50, 75, 100}) EXPECT_NEAR(t.Red(x, 2), (x + 0.5) / 101.0 * 255.0, 1.5) << x;
    EXPECT_EQ(t.Green(50, 2), 0);
}

TEST(SoftwareRasterizer, SamplesTexturesModulatedByTheVertexColour) {
    // A 2x2 texture: red, green / blue, half-transparent white.
    const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    std::map<TextureId, RasterTexture> textures;
    textures[7].Assign(2, 2, rgba);
    Target t(20, 20);
    DrawList list;
    list.AddRect(0, 0, 20, 20, Color(1, 1, 1, 1), 7);
    list.AddRect(0, 0, 10, 10, Color(0.5f, 0.5f, 0.5f, 1), 7, {0, 0, 0.5f, 0.5f});  // the red texel, darkened
    t.Draw(list, textures);
    EXPECT_EQ(t.At(5, 5), 0xFF800000u);
    EXPECT_EQ(t.At(15, 5), 0xFF00FF00u);
    EXPECT_EQ(t.At(5, 15), 0xFF0000FFu);
    EXPECT_NEAR(t.Red(15, 15), 128, 1);  // white at half over black
    // A texture the lookup does not know leaves the vertex colours.
    DrawList missing;
    missing.AddRect(0, 0, 20, 20, Color(0, 0, 1, 1), 99);
    t.Draw(missing, textures);
    EXPECT_EQ(t.At(10, 10), 0xFF0000FFu);
}

TEST(SoftwareRasterizer, KeepsToTheClipAndTheTarget) {
    Target t(40, 30);
    DrawList list;
    list.SetClipRect(10, 5, 20, 10);
    list.AddCircle({20, 10}, 100, Color(1, 0, 0, 1));
    list.ClearClipRect();
    // Far outside the target on every side, and a triangle with no area.
    list.AddRect(-1e7f, -1e7f, 2e7f, 1e7f + 2.0f, Color(0, 1, 0, 1));
    list.AddCircle({5000, 5000}, 20, Color(0, 0, 1, 1));
    Vertex flat[] = {{0, 20, Color(1, 1, 1, 1)}, {40, 20, Color(1, 1, 1, 1)}, {20, 20, Color(1, 1, 1, 1)}};
    const int idx[] = {0, 1, 2};
    list.AddTriangles(0, BlendMode::Alpha, flat, 3, idx, 3);
    t.Draw(list);
    EXPECT_EQ(t.Count(0xFFFF0000u), 20 * 10);  // the circle, cut to the clip
    EXPECT_EQ(t.At(10, 5), 0xFFFF0000u);
    EXPECT_EQ(t.At(29, 14), 0xFFFF0000u);
    EXPECT_EQ(t.At(9, 6), 0xFF000000u);
    EXPECT_EQ(t.At(30, 6), 0xFF000000u);
    EXPECT_EQ(t.At(15, 15), 0xFF000000u);
    EXPECT_EQ(t.Count(0xFF00FF00u), 40 * 2);  // the huge rectangle's two rows on screen
    EXPECT_EQ(t.Count(0xFFFFFFFFu), 0);
}

}  // namespace
}  // namespace deckstar
