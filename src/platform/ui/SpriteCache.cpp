/*
 * Turns sprite names into textures and keeps the ids in one shared state, tied to one backend at a
 * time. A name is tried as a generated texture, then as a PNG, then as a JSON shape description,
 * and the result is cached even when it is 0. Clear destroys textures through the stored backend,
 * so it has to run while that backend is alive.
 */
#include "platform/ui/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <set>
#include <vector>

#include "platform/render/RenderBackend.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/VectorSprite.h"
#include "platform/util/Log.h"

namespace deckstar {

namespace {

struct SpriteState {
    std::string ContentDir = DECKSTAR_DEFAULT_CONTENT_DIR;
    RenderBackend* Backend = nullptr;
    std::map<std::string, TextureId> Textures;
    // Clear leaves these names in place, so a missing sprite is warned about once even after a
    // backend or folder change.
    std::set<std::string> Reported;
};

SpriteState& State() {
    static SpriteState state;
    return state;
}

// Inner slashes pass, so "ui/icon" reaches a subfolder, while "../icon" and "/icon" are refused.
bool ValidName(const std::string& name) {
    return !name.empty() && name.find("..") == std::string::npos && name.front() != '/' && name.find('\\') == std::string::npos;
}

TextureId LoadPng(RenderBackend& backend, const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return 0;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return 0;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows may be padded: at width 3 and pitch 16, 12 bytes are copied and 4 skipped, since
        // the texture data is tightly packed.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
        std::copy(row, row + rgba->w * 4, pixels.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    TextureId id = backend.CreateTexture(rgba->w, rgba->h, pixels.data());
    SDL_FreeSurface(rgba);
    return id;
}

// A picture described as shapes (VectorSprite); an unusable description is reported by name.
TextureId LoadVector(RenderBackend& backend, const std::string& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    std::stringstream text;
    text << in.rdbuf();
    int w = 0;
    int h = 0;
    std::vector<uint8_t> pixels;
    std::string error;
    if (!VectorSprite::Rasterize(text.str(), w, h, pixels, error)) {
        Log::Warning("Sprite \"" + name + "\": " + error);
        return 0;
    }
    return backend.CreateTexture(w, h, pixels.data());
}

}  // namespace

TextureId SpriteCache::Get(RenderBackend* backend, const std::string& name) {
    if (!backend || name.empty()) return 0;
    SpriteState& s = State();
    if (s.Backend != backend) {
        // A new backend: the old one's textures are gone with it.
        s.Textures.clear();
        s.Backend = backend;
    }
    // A cached 0 is returned too, so a failed name does not go back to the disk on each call.
    if (auto it = s.Textures.find(name); it != s.Textures.end()) return it->second;
    TextureId id = 0;
    int w = 0;
    int h = 0;
    std::vector<uint8_t> pixels;
    if (TextureLibrary::Generate(name, w, h, pixels)) {
        id = backend->CreateTexture(w, h, pixels.data());
    } else if (ValidName(name)) {
        const std::filesystem::path base = std::filesystem::path(s.ContentDir) / "sprites" / name;
        id = LoadPng(*backend, base.string() + ".png");
        if (id == 0) id = LoadVector(*backend, base.string() + ".json", name);
    }
    if (id == 0 && s.Reported.insert(name).second) Log::Warning("Sprite \"" + name + "\" not found; drawn as solid colour");
    s.Textures[name] = id;
    return id;
}

void SpriteCache::Clear() {
    SpriteState& s = State();
    if (s.Backend) {
        for (auto& [name, id] : s.Textures) {
            // An id of 0 marks a failed sprite and has no texture behind it.
            if (id) s.Backend->DestroyTexture(id);
        }
    }
    s.Textures.clear();
    s.Backend = nullptr;
}

void SpriteCache::Release(RenderBackend* backend) {
    // The cache holds textures of the current backend only, so releasing a different one leaves it
    // untouched.
    if (backend && State().Backend == backend) Clear();
}

void SpriteCache::SetContentDirectory(std::string dir) {
    // Ids are cached by name alone, so without this the old folder's pictures would still be
    // returned.
    Clear();
    State().ContentDir = std::move(dir);
}

}  // namespace deckstar
