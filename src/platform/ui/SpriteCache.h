#pragma once

#include <string>

#include "platform/render/DrawList.h"

namespace deckstar {

class RenderBackend;

// Sprite textures by name for one backend at a time: the render library's generated textures
// ("Glow", "Stripes", ...), content/sprites/<name>.png or a picture described as shapes in
// content/sprites/<name>.json (VectorSprite). A missing sprite is reported once
// and drawn as solid colour. Main thread only.
class SpriteCache {
public:
    // 0 when the sprite cannot be had.
    static TextureId Get(RenderBackend* backend, const std::string& name);
    // Releases every texture made for the current backend and forgets it.
    static void Clear();
    // Clear, when the textures were made on this backend.
    static void Release(RenderBackend* backend);
    static void SetContentDirectory(std::string dir);
};

}  // namespace deckstar
