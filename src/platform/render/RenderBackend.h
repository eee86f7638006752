#pragma once

#include <cstdint>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/DrawList.h"

namespace deckstar {

// Where a frame's DrawList ends up: a window (SdlRenderBackend) or nowhere (NullRenderBackend).
// Textures are RGBA8, row by row, top row first.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // 0 when the size or the pixels are unusable.
    virtual TextureId CreateTexture(int width, int height, const uint8_t* rgba) = 0;
    virtual void UpdateTexture(TextureId texture, const uint8_t* rgba) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;

    virtual void BeginFrame(Color clear) = 0;
    virtual void Submit(const DrawList& list) = 0;
    virtual void EndFrame() = 0;

    // Drawable size in pixels.
    virtual Vector2 OutputSize() const = 0;
    virtual bool SaveScreenshot(const std::string& pngPath) = 0;
    // On: one draw call per batch; off: one per DrawList command. Returns the previous setting.
    virtual bool SetBatching(bool on) = 0;
};

}  // namespace deckstar
