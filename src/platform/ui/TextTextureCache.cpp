/*
 * Turns a line of text into a backend texture on first request and hands back the stored entry
 * afterwards. A miss runs from font to surface to packed RGBA bytes to texture, and a failure at
 * any step stores nothing, so the next call tries again. Get stamps entries with the current frame
 * number, which EndFrame compares and then advances, so EndFrame has to run once per frame.
 */
#include "platform/ui/TextTextureCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <vector>

#include "platform/render/RenderBackend.h"
#include "platform/ui/FontLibrary.h"

namespace deckstar {

TextTextureCache::~TextTextureCache() { Clear(); }

// The returned pointer stays valid until EndFrame, Clear or Abandon drops the entry, because later
// inserts do not move map nodes.
const TextTextureCache::Entry* TextTextureCache::Get(const std::string& text, int pixelSize, bool bold) {
    if (text.empty() || !backend_) return nullptr;
    auto key = std::make_tuple(text, pixelSize, bold);
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.LastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = FontLibrary::Get(pixelSize, bold);
    if (!font) return nullptr;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba) return nullptr;
    // Rows may be padded; the backend wants them packed.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
        std::copy(row, row + rgba->w * 4, pixels.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    // Width and height are copied before the surface is freed, since CreateTexture still needs
    // them.
    Entry entry{0, rgba->w, rgba->h, frame_};
    SDL_FreeSurface(rgba);
    entry.Texture = backend_->CreateTexture(entry.Width, entry.Height, pixels.data());
    if (entry.Texture == 0) return nullptr;
    return &(entries_[key] = entry);
}

void TextTextureCache::EndFrame(uint64_t keepFrames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With keepFrames 120, an entry last used in frame 0 survives frame 120 and goes at the
        // end of frame 121.
        if (frame_ - it->second.LastUsed > keepFrames) {
            backend_->DestroyTexture(it->second.Texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

void TextTextureCache::Clear() {
    if (backend_) {
        for (auto& [key, entry] : entries_) backend_->DestroyTexture(entry.Texture);
    }
    entries_.clear();
}

}  // namespace deckstar
