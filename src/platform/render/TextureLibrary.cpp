/*
 * Computes named textures pixel by pixel and uploads each one the first time it is asked for. Get
 * looks in its map, and on a miss runs Generate on the CPU and hands the bytes to the backend's
 * CreateTexture. The id stays in the map until the destructor gives it back, so the backend, held
 * by a raw pointer, must outlive the library.
 */
#include "platform/render/TextureLibrary.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/render/RenderBackend.h"

namespace deckstar {

namespace {

// Smooth value noise that tiles with the given period, so scrolling textures have no seam.
float Hash(int x, int y) {
    // The casts to unsigned make overflow wrap, also for negative coordinates. The result includes
    // both 0 and 1.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Blends the hashes of the four lattice corners around the point, with eased weights so that no
// crease shows at the lattice lines.
float Noise(float x, float y, int period) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    // The double modulo also wraps negative cells: with period 8, cell -1 becomes 7 and cell 8
    // becomes 0, which joins the edges.
    auto at = [&](int i, int j) { return Hash(((i % period) + period) % period, ((j % period) + period) % period); };
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Here i counts pixels, not bytes, and px must already have its full size. Clamping comes before
// the cast because converting an out-of-range float to a byte is undefined.
void Put(std::vector<uint8_t>& px, int i, float r, float g, float b, float a) {
    px[i * 4 + 0] = static_cast<uint8_t>(Mathf::Clamp01(r) * 255.0f);
    px[i * 4 + 1] = static_cast<uint8_t>(Mathf::Clamp01(g) * 255.0f);
    px[i * 4 + 2] = static_cast<uint8_t>(Mathf::Clamp01(b) * 255.0f);
    px[i * 4 + 3] = static_cast<uint8_t>(Mathf::Clamp01(a) * 255.0f);
}

}  // namespace

TextureLibrary::~TextureLibrary() {
    if (!backend) return;
    // Names that gave no texture are in the map with id 0, so DestroyTexture has to accept 0 too.
    for (auto& [name, id] : made) backend->DestroyTexture(id);
}

bool TextureLibrary::Generate(const std::string& name, int& width, int& height, std::vector<uint8_t>& px) {
    width = height = 128;
    px.assign(static_cast<size_t>(width) * height * 4, 0);
    if (name == "Nebula") {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                float u = x / 16.0f, v = y / 16.0f;
                // 128 pixels at 16 per cell make 8 cells, hence period 8. Each doubling of the
                // frequency doubles the period, or the finer layers would not tile. The weights
                // add up to 1.
                float n = 0.55f * Noise(u, v, 8) + 0.3f * Noise(u * 2, v * 2, 16) + 0.15f * Noise(u * 4, v * 4, 32);
                // Noise up to 0.35 is fully transparent; 0.6 gives t = 0.45 and an alpha of about
                // 0.38.
                float t = Mathf::Clamp01((n - 0.35f) * 1.8f);
                Put(px, y * width + x, 0.35f + 0.4f * t, 0.25f + 0.2f * n, 0.6f + 0.4f * t, t * 0.85f);
            }
    } else if (name == "Grid") {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                bool line = x % 32 == 0 || y % 32 == 0;
                Put(px, y * width + x, 0.3f, 0.7f, 1.0f, line ? 0.8f : 0.05f);
            }
    } else if (name == "Stripes") {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The 32-pixel wavelength divides 128, so the bands continue across both edges.
                float s = 0.5f + 0.5f * std::sin((x + y) * 2.0f * Mathf::PI / 32.0f);
                Put(px, y * width + x, 1.0f, 0.6f + 0.4f * s, 0.2f, 0.25f + 0.6f * s);
            }
    } else if (name == "Glow") {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                float dx = (x + 0.5f) / width * 2 - 1, dy = (y + 0.5f) / height * 2 - 1;
                // Falls to 0 at the circle that touches the edges, which leaves the corners clear.
                float d = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
                Put(px, y * width + x, 1, 1, 1, d * d);
            }
    } else {
        px.clear();
        width = height = 0;
        return false;
    }
    return true;
}

TextureId TextureLibrary::Get(const std::string& name) {
    if (!backend) return 0;
    if (auto it = made.find(name); it != made.end()) return it->second;
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    TextureId id = Generate(name, w, h, px) ? backend->CreateTexture(w, h, px.data()) : 0;
    made[name] = id;  // unknown names are remembered too, so they are not regenerated each frame
    return id;
}

}  // namespace deckstar
