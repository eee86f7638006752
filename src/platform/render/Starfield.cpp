/*
 * Draws a star backdrop that is worked out afresh each frame from a hash of the seed and the
 * star's index, so no star has stored state. Update adds the frame time to elapsed, the one value
 * that moves, and Draw turns it into scroll position, twinkle and nebula drift in viewport pixels.
 * The nebula gradients go into the draw list first, then the star squares, then the glows.
 */
#include "platform/render/Starfield.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(Starfield, DECKSTAR_FIELD(StarCount), DECKSTAR_FIELD(Layers), DECKSTAR_FIELD(Speed),
                  DECKSTAR_FIELD(Seed), DECKSTAR_FIELD(Nebula))

namespace {

// Keeps the low 24 bits of the mixed value, which a float holds exactly, so the result is in [0,
// 1) and never rounds up to 1.
float Hash01(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x & 0xffffff) / static_cast<float>(0x1000000);
}

}  // namespace

void Starfield::Update() { elapsed += Time::DeltaTime(); }

void Starfield::Draw(RenderContext& ctx) {
    ClipRect vp = ctx.View.PixelViewport();
    if (vp.w <= 0 || vp.h <= 0) return;
    DrawList& out = *ctx.List;
    Color tint = Tint;
    float w = static_cast<float>(vp.w), h = static_cast<float>(vp.h);
    if (Nebula) {
        float drift = std::fmod(elapsed * Speed * 0.15f, 1.0f);
        float y1 = vp.y + h * std::fmod(0.3f + drift, 1.3f) - 0.15f * h;
        out.AddRadialGradient({vp.x + w * 0.25f, y1}, 0, w * 0.7f, Color(0.22f, 0.08f, 0.35f, 0.35f) * tint,
                              Color(0, 0, 0, 0), 48, BlendMode::Additive);
        float y2 = vp.y + h * std::fmod(0.95f + drift, 1.3f) - 0.15f * h;
        out.AddRadialGradient({vp.x + w * 0.8f, y2}, 0, w * 0.6f, Color(0.04f, 0.16f, 0.32f, 0.35f) * tint,
                              Color(0, 0, 0, 0), 48, BlendMode::Additive);
    }
    int layers = std::max(Layers, 1);
    // Glows are gathered and drawn after the dots, so the dots stay one batch and the glows another.
    struct Glow {
        Vector2 At;
        float Radius;
        Color Tint;
    };
    std::vector<Glow> glows;
    // The arithmetic is unsigned, so a negative Seed or a large product simply wraps.
    uint32_t seed = static_cast<uint32_t>(Seed) * 9781u;
    for (int i = 0; i < std::max(StarCount, 0); ++i) {
        uint32_t k = seed + static_cast<uint32_t>(i) * 4u;
        // With 3 layers a hash of 0.5 gives layer 1 and a depth of 2/3.
        int layer = static_cast<int>(Hash01(k + 2) * layers) % layers;
        float depth = static_cast<float>(layer + 1) / static_cast<float>(layers);  // 1 = nearest
        float u = Hash01(k);
        // Depth scales the speed: at Speed 0.02 the nearest layer crosses the view in 50 seconds,
        // the farthest of three in 150. The wrap brings a star back at the top with the same x.
        float v = std::fmod(Hash01(k + 1) + elapsed * Speed * depth, 1.0f);
        float x = vp.x + u * w;
        float y = vp.y + v * h;
        float brightness = (0.35f + 0.65f * Hash01(k + 3)) * (0.4f + 0.6f * depth);
        // The index serves as the phase, which keeps the stars out of step. The factor stays
        // between 0.7 and 1.
        float twinkle = 0.85f + 0.15f * std::sin(elapsed * (1.5f + 3.0f * Hash01(k + 3)) + i);
        Color c = Color(0.75f + 0.25f * Hash01(k + 5), 0.85f, 1.0f, brightness * twinkle) * tint;
        float size = 0.8f + 1.4f * depth * depth;
        out.AddRect(x - size * 0.5f, y - size * 0.5f, size, size, c);
        // With fewer than 100 layers only the nearest one passes the depth test. There brightness
        // is 0.35 + 0.65 * hash, so a hash above about 0.54 earns a glow.
        if (depth >= 0.99f && brightness > 0.7f)
            glows.push_back({{x, y}, size * 3.0f, Color(c.r, c.g, c.b, c.a * 0.5f)});
    }
    for (const Glow& g : glows) out.AddRadialGradient(g.At, 0, g.Radius, g.Tint, Color(0, 0, 0, 0), 8, BlendMode::Additive);
}

}  // namespace deckstar
