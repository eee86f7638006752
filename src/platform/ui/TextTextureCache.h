#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "platform/render/DrawList.h"

namespace deckstar {

class RenderBackend;

// Rasterized lines of text kept as textures, keyed by text, pixel size and weight. Glyphs are drawn
// white so one texture serves every colour: the colour is the quad's vertex colour. Entries
// not drawn for a while are released so changing counters do not pile up textures.
class TextTextureCache {
public:
    struct Entry {
        TextureId Texture = 0;
        int Width = 0;
        int Height = 0;
        uint64_t LastUsed = 0;
    };

    explicit TextTextureCache(RenderBackend* backend) : backend_(backend) {}
    ~TextTextureCache();
    TextTextureCache(const TextTextureCache&) = delete;
    TextTextureCache& operator=(const TextTextureCache&) = delete;

    // nullptr when the text is empty, there is no font or the backend refuses the texture.
    const Entry* Get(const std::string& text, int pixelSize, bool bold = false);
    // Ends a frame: releases entries unused for more than keepFrames frames.
    void EndFrame(uint64_t keepFrames = 120);
    void Clear();
    // Forgets every entry without asking the backend (it is gone, or going with the process).
    void Abandon() { entries_.clear(); }
    std::size_t Size() const { return entries_.size(); }
    RenderBackend* Backend() const { return backend_; }

private:
    RenderBackend* backend_;
    uint64_t frame_ = 0;
    std::map<std::tuple<std::string, int, bool>, Entry> entries_;
};

}  // namespace deckstar
