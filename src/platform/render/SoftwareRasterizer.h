#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/DrawList.h"

namespace deckstar {

// A texture as the rasterizer samples it: 0xAARRGGBB pixels, row by row, top row first.
struct RasterTexture {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;

    // From RGBA8 bytes (the layout RenderBackend::CreateTexture takes).
    void Assign(int width, int height, const uint8_t* rgba);
};

// Draws a whole DrawList into 32-bit 0xAARRGGBB pixels on the CPU, in command order: a span
// filler for triangles with 8 bits of sub-pixel precision and a top-left fill rule (triangles
// that share an edge cover each pixel along it once), vertex colours interpolated, textures
// sampled nearest and modulated by the vertex colour, alpha, additive and opaque writes, clip
// rectangles. Triangles outside the target or the clip cost only their bounding-box test.
//
// It gives the software path one pass over the frame instead of SDL's per-triangle setup; the
// blending follows SDL's rules (alpha: s*a + d*(1-a), additive: d + s*a), so the picture is the
// one SDL draws, up to the pixels along triangle edges.
class SoftwareRasterizer {
public:
    using TextureLookup = std::function<const RasterTexture*(TextureId)>;

    // The pixels drawn into; pitch in bytes. Nothing is drawn until a target is set.
    void SetTarget(uint32_t* pixels, int width, int height, int pitchBytes);
    void Clear(Color color);
    // Every batch of the list in order. A run whose texture the lookup does not know is drawn
    // in its vertex colours, as SDL's renderers draw it.
    void Draw(const DrawList& list, const TextureLookup& textures);

    // Triangles and polygons that reached the span filler in the last Draw (the rest were
    // outside the target or the clip).
    int TrianglesDrawn() const { return trianglesDrawn; }

    static uint32_t Pack(Color color);

private:
    struct Prepared {
        int64_t X = 0, Y = 0;  // 24.8 fixed point
        float r = 0, g = 0, b = 0, a = 0;  // 0..255
        float u = 0, v = 0;
        uint32_t Packed = 0;  // r, g, b, a bytes, for spotting flat triangles
    };
    struct Clip {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
    };

    struct FanEdge {
        int64_t Dx, Dy, Px, Py, Bias, YMin, YMax;
        double Inverse;  // 1 / the change per pixel to the right
    };

    void Prepare(const Vertex* vertices, int count);
    // A command that is a flat, convex fan, filled as one polygon. False when it is not one.
    bool ConvexFan(const int* indices, int count, BlendMode blend, const Clip& clip);
    void Triangle(const Prepared& a, const Prepared& b, const Prepared& c, BlendMode blend,
                  const RasterTexture* texture, const Clip& clip);

    uint32_t* target = nullptr;
    int width = 0, height = 0, pitch = 0;  // pitch in pixels
    std::vector<Prepared> prepared;
    std::vector<int> ring;
    std::vector<int> local;
    std::vector<FanEdge> fanEdges, downEdges, upEdges, levelEdges;
    int trianglesDrawn = 0;
};

}  // namespace deckstar
