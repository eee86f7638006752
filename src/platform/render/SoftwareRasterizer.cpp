#include "platform/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace deckstar {

namespace {

constexpr int SubBits = 8;
constexpr int64_t One = int64_t{1} << SubBits;
constexpr int64_t Half = One / 2;
// Far enough outside any window that the shape of what shows is kept, near enough that the edge
// products stay inside 64 bits.
constexpr float Limit = 1.0e6f;
// Boxes narrower and shorter than this many pixels keep every edge value inside 32 bits.
constexpr int64_t SmallBox = 64;

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// x / 255 rounded, for x in 0..65535.
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline float Byte(float v) {
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<float>(static_cast<int>(v * 255.0f + 0.5f));
}

// To fixed point, rounded to the nearest step.
inline int64_t Fixed(float v) {
    float scaled = v * static_cast<float>(One);
    return static_cast<int64_t>(scaled + (scaled >= 0.0f ? 0.5f : -0.5f));
}

inline int Clamp255(float v) {
    int i = static_cast<int>(v + 0.5f);
    return i < 0 ? 0 : (i > 255 ? 255 : i);
}

inline void Blend(uint32_t& d, uint32_t r, uint32_t g, uint32_t b, uint32_t a, BlendMode mode) {
    uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
    if (mode == BlendMode::Additive) {
        dr = std::min<uint32_t>(255, dr + Div255(r * a));
        dg = std::min<uint32_t>(255, dg + Div255(g * a));
        db = std::min<uint32_t>(255, db + Div255(b * a));
    } else {
        uint32_t ia = 255 - a;
        dr = Div255(r * a + dr * ia);
        dg = Div255(g * a + dg * ia);
        db = Div255(b * a + db * ia);
    }
    d = 0xFF000000u | dr << 16 | dg << 8 | db;
}

// An attribute's plane over the triangle: value at vertex a, change per pixel along x and y.
struct Plane {
    float at = 0, dx = 0, dy = 0;
    float At(float ox, float oy) const { return at + dx * ox + dy * oy; }
};

struct Edge {
    int64_t dx = 0, dy = 0, px = 0, py = 0;
    int64_t bias = 0;
    // Value at the pixel centre (X, Y) in fixed point.
    int64_t At(int64_t X, int64_t Y) const { return dx * (Y - py) - dy * (X - px); }
};

Edge MakeEdge(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    Edge e{bx - ax, by - ay, ax, ay, 0};
    // Top-left rule: a triangle owns the pixels on an edge only for one of its two directions,
    // so the two triangles that share it never both draw them.
    bool owns = e.dy < 0 || (e.dy == 0 && e.dx > 0);
    e.bias = owns ? 0 : 1;
    return e;
}

// Narrows [lo, hi] (pixel steps from the row's first pixel, hi <= last) to where an edge's value
// value + step * k stays at or above bias. The estimate by floating point is made exact by
// checking its neighbours in integers.
inline void Narrow(int64_t value, int64_t step, double inverse, int64_t bias, int64_t last, int64_t& lo,
                   int64_t& hi) {
    if (step == 0) {
        if (value < bias) { lo = 1; hi = 0; }
        return;
    }
    double estimate = static_cast<double>(bias - value) * inverse;
    if (step > 0) {
        // The first k inside.
        int64_t k = estimate <= 0 ? 0 : (estimate > static_cast<double>(last + 1) ? last + 1 : static_cast<int64_t>(std::ceil(estimate)));
        while (k > 0 && value + step * (k - 1) >= bias) --k;
        while (k <= last && value + step * k < bias) ++k;
        lo = std::max(lo, k);
    } else {
        // The last k inside.
        int64_t k = estimate < -1 ? -1 : (estimate > static_cast<double>(last) ? last : static_cast<int64_t>(std::floor(estimate)));
        while (k < last && value + step * (k + 1) >= bias) ++k;
        while (k >= 0 && value + step * k < bias) --k;
        hi = std::min(hi, k);
    }
}

// One colour written over spans of pixels: opaque, alpha-blended or added.
struct FlatPaint {
    BlendMode Mode = BlendMode::Alpha;
    bool Opaque = false;
    uint32_t Fill = 0, SR = 0, SG = 0, SB = 0, IA = 0, AR = 0, AG = 0, AB = 0;

    // False when it would leave every pixel as it is.
    bool Set(uint32_t r, uint32_t g, uint32_t b, uint32_t a, BlendMode mode) {
        Mode = mode;
        Opaque = mode == BlendMode::Alpha && a == 255;
        Fill = 0xFF000000u | r << 16 | g << 8 | b;
        SR = r * a;
        SG = g * a;
        SB = b * a;
        IA = 255 - a;
        AR = Div255(SR);
        AG = Div255(SG);
        AB = Div255(SB);
        if (a == 0) return false;
        return !(mode == BlendMode::Additive && AR == 0 && AG == 0 && AB == 0);
    }

    void Span(uint32_t* p, uint32_t* stop) const {
        if (Opaque) {
            std::fill(p, stop, Fill);
        } else if (Mode == BlendMode::Additive) {
            for (; p != stop; ++p) {
                uint32_t d = *p;
                uint32_t dr = std::min<uint32_t>(255, ((d >> 16) & 0xFF) + AR);
                uint32_t dg = std::min<uint32_t>(255, ((d >> 8) & 0xFF) + AG);
                uint32_t db = std::min<uint32_t>(255, (d & 0xFF) + AB);
                *p = 0xFF000000u | dr << 16 | dg << 8 | db;
            }
        } else {
            for (; p != stop; ++p) {
                uint32_t d = *p;
                uint32_t dr = Div255(SR + ((d >> 16) & 0xFF) * IA);
                uint32_t dg = Div255(SG + ((d >> 8) & 0xFF) * IA);
                uint32_t db = Div255(SB + (d & 0xFF) * IA);
                *p = 0xFF000000u | dr << 16 | dg << 8 | db;
            }
        }
    }
};

}  // namespace

void RasterTexture::Assign(int w, int h, const uint8_t* rgba) {
    Width = w;
    Height = h;
    Pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (size_t i = 0; i < Pixels.size(); ++i) {
        const uint8_t* p = rgba + i * 4;
        Pixels[i] = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
}

uint32_t SoftwareRasterizer::Pack(Color c) {
    auto b = [](float v) { return static_cast<uint32_t>(Byte(v)); };
    return b(c.a) << 24 | b(c.r) << 16 | b(c.g) << 8 | b(c.b);
}

void SoftwareRasterizer::SetTarget(uint32_t* pixels, int w, int h, int pitchBytes) {
    target = pixels;
    width = pixels ? std::max(w, 0) : 0;
    height = pixels ? std::max(h, 0) : 0;
    pitch = pitchBytes / 4;
}

void SoftwareRasterizer::Clear(Color color) {
    uint32_t packed = Pack(color);
    for (int y = 0; y < height; ++y) std::fill(target + static_cast<size_t>(y) * pitch, target + static_cast<size_t>(y) * pitch + width, packed);
}

void SoftwareRasterizer::Prepare(const Vertex* vertices, int count) {
    prepared.resize(static_cast<size_t>(count));
    Color last;
    for (int i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        Prepared& p = prepared[i];
        // NaN fails both tests and lands far off screen.
        float x = v.x >= -Limit ? (v.x <= Limit ? v.x : Limit) : (v.x < -Limit ? -Limit : Limit);
        float y = v.y >= -Limit ? (v.y <= Limit ? v.y : Limit) : (v.y < -Limit ? -Limit : Limit);
        p.X = Fixed(x);
        p.Y = Fixed(y);
        p.u = v.u;
        p.v = v.v;
        // A shape's corners mostly share one colour: convert it once.
        if (i > 0 && v.color.r == last.r && v.color.g == last.g && v.color.b == last.b && v.color.a == last.a) {
            const Prepared& q = prepared[i - 1];
            p.r = q.r;
            p.g = q.g;
            p.b = q.b;
            p.a = q.a;
            p.Packed = q.Packed;
            continue;
        }
        last = v.color;
        p.r = Byte(v.color.r);
        p.g = Byte(v.color.g);
        p.b = Byte(v.color.b);
        p.a = Byte(v.color.a);
        p.Packed = static_cast<uint32_t>(p.r) << 24 | static_cast<uint32_t>(p.g) << 16 |
                   static_cast<uint32_t>(p.b) << 8 | static_cast<uint32_t>(p.a);
    }
}

void SoftwareRasterizer::Draw(const DrawList& list, const TextureLookup& textures) {
    trianglesDrawn = 0;
    if (!target || width <= 0 || height <= 0 || list.Empty()) return;
    const std::vector<int>& allIndices = list.Indices();
    const std::vector<Vertex>& vertices = list.Vertices();
    // Command by command (the same triangles as the batches, in the same order): a command is one
    // shape, so a flat convex fan (a circle, a rectangle, a convex polygon) is filled as one
    // polygon. Each command's vertices are converted as it is drawn, while they are in the cache.
    for (const DrawBatch& run : list.Commands()) {
        if (run.FirstVertex < 0 || run.VertexCount <= 0 ||
            run.FirstVertex + run.VertexCount > static_cast<int>(vertices.size()))
            continue;
        int end = std::min(run.FirstIndex + run.IndexCount, static_cast<int>(allIndices.size()));
        if (run.FirstIndex < 0 || end - run.FirstIndex < 3) continue;
        Clip clip{0, 0, width, height};
        if (run.Clipped) {
            clip.x0 = std::max(clip.x0, run.Clip.x);
            clip.y0 = std::max(clip.y0, run.Clip.y);
            clip.x1 = std::min(clip.x1, run.Clip.x + run.Clip.w);
            clip.y1 = std::min(clip.y1, run.Clip.y + run.Clip.h);
        }
        if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) continue;
        // As on SDL's renderers, a texture that is gone leaves the vertex colours.
        const RasterTexture* texture = run.Texture != 0 && textures ? textures(run.Texture) : nullptr;
        if (texture && (texture->Width <= 0 || texture->Height <= 0)) texture = nullptr;
        Prepare(vertices.data() + run.FirstVertex, run.VertexCount);
        // The command's indices relative to its first vertex; a triangle naming a vertex of
        // another command is left out.
        local.clear();
        for (int i = run.FirstIndex; i + 2 < end; i += 3) {
            int a = allIndices[i] - run.FirstVertex, b = allIndices[i + 1] - run.FirstVertex,
                c = allIndices[i + 2] - run.FirstVertex;
            if (a < 0 || b < 0 || c < 0 || a >= run.VertexCount || b >= run.VertexCount || c >= run.VertexCount)
                continue;
            local.push_back(a);
            local.push_back(b);
            local.push_back(c);
        }
        const int* indices = local.data();
        int count = static_cast<int>(local.size());
        if (!texture && ConvexFan(indices, count, run.Blend, clip)) continue;
        for (int i = 0; i + 2 < count; i += 3)
            Triangle(prepared[indices[i]], prepared[indices[i + 1]], prepared[indices[i + 2]], run.Blend, texture, clip);
    }
}

bool SoftwareRasterizer::ConvexFan(const int* idx, int count, BlendMode blend, const Clip& clip) {
    if (count < 6) return false;
    // Triangles (f, r0, r1), (f, r1, r2), ...: a fan around f, closed when it ends where it began.
    const int f = idx[0];
    ring.clear();
    ring.push_back(idx[1]);
    ring.push_back(idx[2]);
    for (int t = 3; t < count; t += 3) {
        if (idx[t] != f || idx[t + 1] != ring.back()) return false;
        ring.push_back(idx[t + 2]);
    }
    const bool closed = ring.back() == ring.front();
    if (closed)
        ring.pop_back();
    else
        ring.insert(ring.begin(), f);
    const int n = static_cast<int>(ring.size());
    if (n < 3) return false;
    const uint32_t packed = prepared[f].Packed;
    for (int i : ring)
        if (prepared[i].Packed != packed) return false;

    // Every triangle turns the same way; the outline turns that way at every corner and once
    // around. Its pixels are then exactly the ones the triangles would cover, each once.
    int sign = 0;
    const Prepared& pf = prepared[f];
    for (int t = 0; t < count; t += 3) {
        const Prepared& b = prepared[idx[t + 1]];
        const Prepared& c = prepared[idx[t + 2]];
        int64_t area = (b.X - pf.X) * (c.Y - pf.Y) - (b.Y - pf.Y) * (c.X - pf.X);
        int s = area > 0 ? 1 : (area < 0 ? -1 : 0);
        if (s == 0) continue;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    if (sign == 0) return true;  // no area: nothing to draw
    if (sign < 0) std::reverse(ring.begin(), ring.end());
    // The ring goes on past its end by two corners, so corner i + 1 and i + 2 need no wrapping.
    ring.push_back(ring[0]);
    ring.push_back(ring[1]);
    int dySigns = 0, lastDy = 0, firstDy = 0;
    for (int i = 0; i < n; ++i) {
        const Prepared& p = prepared[ring[i]];
        const Prepared& q = prepared[ring[i + 1]];
        const Prepared& r = prepared[ring[i + 2]];
        int64_t turn = (q.X - p.X) * (r.Y - q.Y) - (q.Y - p.Y) * (r.X - q.X);
        if (turn < 0) return false;
        int dy = q.Y > p.Y ? 1 : (q.Y < p.Y ? -1 : 0);
        if (dy != 0) {
            if (firstDy == 0) firstDy = dy;
            else if (dy != lastDy) ++dySigns;
            lastDy = dy;
        }
    }
    if (lastDy != firstDy) ++dySigns;
    if (dySigns > 2) return false;  // wound more than once

    FlatPaint paint;
    const Prepared& c0 = prepared[f];
    if (!paint.Set(static_cast<uint32_t>(c0.r), static_cast<uint32_t>(c0.g), static_cast<uint32_t>(c0.b),
                   static_cast<uint32_t>(c0.a), blend))
        return true;

    int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
    for (int k = 0; k < n; ++k) {
        const int i = ring[k];
        minX = std::min(minX, prepared[i].X);
        maxX = std::max(maxX, prepared[i].X);
        minY = std::min(minY, prepared[i].Y);
        maxY = std::max(maxY, prepared[i].Y);
    }
    int64_t x0 = std::max<int64_t>(clip.x0, CeilDiv(minX - Half, One));
    int64_t x1 = std::min<int64_t>(clip.x1 - 1, FloorDiv(maxX - Half, One));
    int64_t y0 = std::max<int64_t>(clip.y0, CeilDiv(minY - Half, One));
    int64_t y1 = std::min<int64_t>(clip.y1 - 1, FloorDiv(maxY - Half, One));
    if (x0 > x1 || y0 > y1) return true;

    // The outline's edges in two chains from its top to its bottom (the ones going down the
    // screen, and the ones going up, reversed), and the level ones.
    fanEdges.clear();
    int firstDown = -1, firstUp = -1;
    for (int i = 0; i < n; ++i) {
        const Prepared& p = prepared[ring[i]];
        const Prepared& q = prepared[ring[i + 1]];
        if (p.X == q.X && p.Y == q.Y) continue;  // a repeated corner
        Edge e = MakeEdge(p.X, p.Y, q.X, q.Y);
        double inverse = e.dy != 0 ? 1.0 / static_cast<double>(-e.dy * One) : 0.0;
        fanEdges.push_back({e.dx, e.dy, e.px, e.py, e.bias, std::min(p.Y, q.Y), std::max(p.Y, q.Y), inverse});
    }
    const int m = static_cast<int>(fanEdges.size());
    for (int i = 0; i < m; ++i) {
        const FanEdge& e = fanEdges[i];
        const FanEdge& before = fanEdges[i == 0 ? m - 1 : i - 1];
        if (e.Dy > 0 && before.Dy <= 0) firstDown = i;
        if (e.Dy < 0 && before.Dy >= 0) firstUp = i;
    }
    downEdges.clear();
    upEdges.clear();
    levelEdges.clear();
    for (int k = 0, i = firstDown; firstDown >= 0 && k < m && fanEdges[i].Dy > 0; ++k, i = i + 1 == m ? 0 : i + 1)
        downEdges.push_back(fanEdges[i]);
    for (int k = 0, i = firstUp; firstUp >= 0 && k < m && fanEdges[i].Dy < 0; ++k, i = i + 1 == m ? 0 : i + 1)
        upEdges.push_back(fanEdges[i]);
    std::reverse(upEdges.begin(), upEdges.end());
    for (const FanEdge& e : fanEdges)
        if (e.Dy == 0) levelEdges.push_back(e);
    // Each chain runs from the top to the bottom without a gap, and level edges lie only along
    // the top or the bottom; anything else is left to the triangles.
    if (downEdges.empty() || upEdges.empty() || downEdges.size() + upEdges.size() + levelEdges.size() != fanEdges.size())
        return false;
    if (downEdges.front().YMin != minY || downEdges.back().YMax != maxY || upEdges.front().YMin != minY ||
        upEdges.back().YMax != maxY)
        return false;
    for (const FanEdge& e : levelEdges)
        if (e.YMin != minY && e.YMin != maxY) return false;
    ++trianglesDrawn;

    const int64_t startX = x0 * One + Half;
    const int64_t lastK = x1 - x0;
    size_t d = 0, u = 0;
    auto narrow = [&](const FanEdge& e, int64_t Y, int64_t& lo, int64_t& hi) {
        Narrow(e.Dx * (Y - e.Py) - e.Dy * (startX - e.Px), -e.Dy * One, e.Inverse, e.Bias, lastK, lo, hi);
    };
    for (int64_t py = y0; py <= y1; ++py) {
        const int64_t Y = py * One + Half;
        int64_t lo = 0, hi = lastK;
        // A convex outline's row is bounded by the edges that cross it: one or two of each chain.
        while (d < downEdges.size() && downEdges[d].YMax < Y) ++d;
        while (u < upEdges.size() && upEdges[u].YMax < Y) ++u;
        for (size_t j = d; j < downEdges.size() && downEdges[j].YMin <= Y && lo <= hi; ++j)
            narrow(downEdges[j], Y, lo, hi);
        for (size_t j = u; j < upEdges.size() && upEdges[j].YMin <= Y && lo <= hi; ++j)
            narrow(upEdges[j], Y, lo, hi);
        for (const FanEdge& e : levelEdges)
            if (lo <= hi) narrow(e, Y, lo, hi);
        if (lo > hi) continue;
        uint32_t* row = target + static_cast<size_t>(py) * pitch + x0;
        paint.Span(row + lo, row + hi + 1);
    }
    return true;
}

void SoftwareRasterizer::Triangle(const Prepared& a, const Prepared& b0, const Prepared& c0, BlendMode blend,
                                  const RasterTexture* texture, const Clip& clip) {
    // Bounding box in pixels whose centres (x + 0.5) lie inside it, cut to the clip.
    int64_t minX = std::min({a.X, b0.X, c0.X}), maxX = std::max({a.X, b0.X, c0.X});
    int64_t minY = std::min({a.Y, b0.Y, c0.Y}), maxY = std::max({a.Y, b0.Y, c0.Y});
    int64_t x0 = std::max<int64_t>(clip.x0, CeilDiv(minX - Half, One));
    int64_t x1 = std::min<int64_t>(clip.x1 - 1, FloorDiv(maxX - Half, One));
    int64_t y0 = std::max<int64_t>(clip.y0, CeilDiv(minY - Half, One));
    int64_t y1 = std::min<int64_t>(clip.y1 - 1, FloorDiv(maxY - Half, One));
    if (x0 > x1 || y0 > y1) return;

    const Prepared* pb = &b0;
    const Prepared* pc = &c0;
    int64_t area = (pb->X - a.X) * (pc->Y - a.Y) - (pb->Y - a.Y) * (pc->X - a.X);
    if (area == 0) return;
    if (area < 0) {
        std::swap(pb, pc);
        area = -area;
    }
    const Prepared& b = *pb;
    const Prepared& c = *pc;

    const bool flat = !texture && a.Packed == b.Packed && a.Packed == c.Packed;
    FlatPaint paint;
    if (flat && !paint.Set(static_cast<uint32_t>(a.r), static_cast<uint32_t>(a.g), static_cast<uint32_t>(a.b),
                           static_cast<uint32_t>(a.a), blend))
        return;
    ++trianglesDrawn;

    Edge e0 = MakeEdge(b.X, b.Y, c.X, c.Y);
    Edge e1 = MakeEdge(c.X, c.Y, a.X, a.Y);
    Edge e2 = MakeEdge(a.X, a.Y, b.X, b.Y);
    const Edge* edges[3] = {&e0, &e1, &e2};

    // Attribute planes for shaded or textured triangles.
    Plane pr, pg, pbl, pa, pu, pv;
    if (!flat) {
        float ux = static_cast<float>(b.X - a.X) / One, uy = static_cast<float>(b.Y - a.Y) / One;
        float vx = static_cast<float>(c.X - a.X) / One, vy = static_cast<float>(c.Y - a.Y) / One;
        float den = ux * vy - vx * uy;
        auto plane = [&](float fa0, float fb0, float fc0) {
            float d1 = fb0 - fa0, d2 = fc0 - fa0;
            return Plane{fa0, (d1 * vy - d2 * uy) / den, (d2 * ux - d1 * vx) / den};
        };
        pr = plane(a.r, b.r, c.r);
        pg = plane(a.g, b.g, c.g);
        pbl = plane(a.b, b.b, c.b);
        pa = plane(a.a, b.a, c.a);
        if (texture) {
            pu = plane(a.u * texture->Width, b.u * texture->Width, c.u * texture->Width);
            pv = plane(a.v * texture->Height, b.v * texture->Height, c.v * texture->Height);
        }
    }
    const int64_t startX = x0 * One + Half;
    const int64_t lastK = x1 - x0;
    // Small triangles (nearly all of a frame's) find each row's span by stepping the edge values
    // pixel by pixel in 32 bits, relative to the box's first pixel centre; large ones solve for
    // the span's ends, which costs a division per edge and row but nothing per pixel.
    // (The triangle's own extent, not its clipped box: every vertex is then near every pixel.)
    const bool small = maxX - minX < SmallBox * One && maxY - minY < SmallBox * One;
    int32_t sv[3] = {0, 0, 0}, sx[3] = {0, 0, 0}, sy[3] = {0, 0, 0};
    double inverses[3] = {0, 0, 0};
    if (!small)
        for (int i = 0; i < 3; ++i)
            inverses[i] = edges[i]->dy != 0 ? 1.0 / static_cast<double>(-edges[i]->dy * One) : 0.0;
    if (small) {
        const int64_t startY = y0 * One + Half;
        for (int i = 0; i < 3; ++i) {
            const Edge& e = *edges[i];
            // Relative to the first pixel centre every term stays within 32 bits.
            int64_t rx = startX - e.px, ry = startY - e.py;
            sv[i] = static_cast<int32_t>(e.dx * ry - e.dy * rx - e.bias);
            sx[i] = static_cast<int32_t>(-e.dy * One);
            sy[i] = static_cast<int32_t>(e.dx * One);
        }
    }
    for (int64_t py = y0; py <= y1; ++py) {
        int64_t lo = 0, hi = lastK;
        if (small) {
            int32_t e0 = sv[0], e1 = sv[1], e2 = sv[2];
            sv[0] += sy[0];
            sv[1] += sy[1];
            sv[2] += sy[2];
            int64_t k = 0;
            while (k <= lastK && (e0 | e1 | e2) < 0) {
                e0 += sx[0];
                e1 += sx[1];
                e2 += sx[2];
                ++k;
            }
            if (k > lastK) continue;
            lo = k;
            // Inside pixels of a row are one run: walk to its end.
            while (k + 1 <= lastK && ((e0 + sx[0]) | (e1 + sx[1]) | (e2 + sx[2])) >= 0) {
                e0 += sx[0];
                e1 += sx[1];
                e2 += sx[2];
                ++k;
            }
            hi = k;
        } else {
            const int64_t Y = py * One + Half;
            for (int i = 0; i < 3 && lo <= hi; ++i)
                Narrow(edges[i]->At(startX, Y), -edges[i]->dy * One, inverses[i], edges[i]->bias, lastK, lo, hi);
            if (lo > hi) continue;
        }
        uint32_t* row = target + static_cast<size_t>(py) * pitch;
        uint32_t* p = row + x0 + lo;
        uint32_t* stop = row + x0 + hi + 1;
        if (flat) {
            paint.Span(p, stop);
        } else if (!texture) {
            // Shaded (glows, gradients): the colour stepped along the span in 16.16 fixed point.
            float ox = static_cast<float>(x0 + lo) + 0.5f - static_cast<float>(a.X) / One;
            float oy = static_cast<float>(py) + 0.5f - static_cast<float>(a.Y) / One;
            auto fixed = [](float v) { return static_cast<int32_t>(std::clamp(v * 65536.0f, -1.0e9f, 1.0e9f)); };
            int32_t r = fixed(pr.At(ox, oy)) + 32768, g = fixed(pg.At(ox, oy)) + 32768;
            int32_t bl = fixed(pbl.At(ox, oy)) + 32768, al = fixed(pa.At(ox, oy)) + 32768;
            const int32_t dr = fixed(pr.dx), dg = fixed(pg.dx), db = fixed(pbl.dx), da = fixed(pa.dx);
            // Stepping wraps rather than overflows on a sliver's steep slope; inside the span the
            // values stay in range.
            auto at = [](int32_t start, int32_t step, int i) {
                return static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(step) * static_cast<uint32_t>(i));
            };
            auto byte = [](int32_t v) { return static_cast<uint32_t>(std::clamp(v >> 16, 0, 255)); };
            const int n = static_cast<int>(stop - p);
            // Branch-free loops, one per blend mode, so the compiler can work on several pixels at once.
            if (blend == BlendMode::Additive) {
                for (int i = 0; i < n; ++i) {
                    uint32_t ca = byte(at(al, da, i));
                    uint32_t d = p[i];
                    uint32_t or_ = std::min<uint32_t>(255, ((d >> 16) & 0xFF) + Div255(byte(at(r, dr, i)) * ca));
                    uint32_t og = std::min<uint32_t>(255, ((d >> 8) & 0xFF) + Div255(byte(at(g, dg, i)) * ca));
                    uint32_t ob = std::min<uint32_t>(255, (d & 0xFF) + Div255(byte(at(bl, db, i)) * ca));
                    p[i] = 0xFF000000u | or_ << 16 | og << 8 | ob;
                }
            } else {
                for (int i = 0; i < n; ++i) {
                    uint32_t ca = byte(at(al, da, i)), ia = 255 - ca;
                    uint32_t d = p[i];
                    uint32_t or_ = Div255(byte(at(r, dr, i)) * ca + ((d >> 16) & 0xFF) * ia);
                    uint32_t og = Div255(byte(at(g, dg, i)) * ca + ((d >> 8) & 0xFF) * ia);
                    uint32_t ob = Div255(byte(at(bl, db, i)) * ca + (d & 0xFF) * ia);
                    p[i] = 0xFF000000u | or_ << 16 | og << 8 | ob;
                }
            }
        } else {
            float ox = static_cast<float>(x0 + lo) + 0.5f - static_cast<float>(a.X) / One;
            float oy = static_cast<float>(py) + 0.5f - static_cast<float>(a.Y) / One;
            float r = pr.At(ox, oy), g = pg.At(ox, oy), bl = pbl.At(ox, oy), al = pa.At(ox, oy);
            float u = texture ? pu.At(ox, oy) : 0, v = texture ? pv.At(ox, oy) : 0;
            for (; p != stop; ++p) {
                uint32_t cr = Clamp255(r), cg = Clamp255(g), cb = Clamp255(bl), ca = Clamp255(al);
                if (texture) {
                    int tx = std::clamp(static_cast<int>(std::floor(u)), 0, texture->Width - 1);
                    int ty = std::clamp(static_cast<int>(std::floor(v)), 0, texture->Height - 1);
                    uint32_t t = texture->Pixels[static_cast<size_t>(ty) * texture->Width + tx];
                    cr = Div255(cr * ((t >> 16) & 0xFF));
                    cg = Div255(cg * ((t >> 8) & 0xFF));
                    cb = Div255(cb * (t & 0xFF));
                    ca = Div255(ca * (t >> 24));
                    u += pu.dx;
                    v += pv.dx;
                }
                if (ca != 0) {
                    if (ca == 255 && blend == BlendMode::Alpha)
                        *p = 0xFF000000u | cr << 16 | cg << 8 | cb;
                    else
                        Blend(*p, cr, cg, cb, ca, blend);
                }
                r += pr.dx;
                g += pg.dx;
                bl += pbl.dx;
                al += pa.dx;
            }
        }
    }
}

}  // namespace deckstar
