#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/render/RenderBackend.h"
#include "platform/render/SoftwareRasterizer.h"

namespace deckstar {

// Draws DrawLists. On an accelerated renderer: SDL_RenderGeometry, one call per batch. On SDL's
// software renderer (a window without GPU, or an offscreen surface for benchmarks) the batched
// path draws the whole list with our own SoftwareRasterizer into a streaming texture and shows it
// with one copy, since SDL's software renderer pays a set-up per triangle however they are
// grouped. With batching off every DrawList command is its own SDL_RenderGeometry call (the
// comparison path); SetOwnRasterizer(false) keeps SDL_RenderGeometry per batch on software too.
// SDL's geometry path splits a batch where its shapes go from opaque to translucent, as opaque
// ones are written without blending.
class SdlRenderBackend : public RenderBackend {
public:
    struct Options {
        bool PreferAccelerated = true;
        bool VSync = true;
    };

    // Accelerated when asked for and available, else software. Null (with the reason in
    // *error) when the window has no usable renderer.
    static std::unique_ptr<SdlRenderBackend> ForWindow(SDL_Window* window, Options options, std::string* error);
    // Software rendering into a surface the backend creates and owns.
    static std::unique_ptr<SdlRenderBackend> Offscreen(int width, int height, std::string* error);

    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    TextureId CreateTexture(int width, int height, const uint8_t* rgba) override;
    void UpdateTexture(TextureId texture, const uint8_t* rgba) override;
    void DestroyTexture(TextureId texture) override;

    void BeginFrame(Color clear) override;
    void Submit(const DrawList& list) override;
    void EndFrame() override;

    Vector2 OutputSize() const override;
    // Reads what has been drawn so far: call it after Submit and before EndFrame.
    bool SaveScreenshot(const std::string& pngPath) override;
    bool SetBatching(bool on) override;
    // Software renderers only: batched frames through SoftwareRasterizer (on, the default) or
    // through SDL_RenderGeometry per batch. Returns the previous setting.
    bool SetOwnRasterizer(bool on);
    // Whether the next batched Submit goes through SoftwareRasterizer.
    bool UsesOwnRasterizer() const { return batching && ownRasterizer && !accelerated; }

    bool Accelerated() const { return accelerated; }
    const std::string& RendererName() const { return rendererName; }
    // SDL draw calls issued in the current or last frame.
    int DrawCalls() const { return drawCalls; }
    SDL_Renderer* Native() const { return renderer; }

private:
    SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* ownedSurface);
    void Draw(const DrawList& list, const std::vector<DrawBatch>& runs);
    // An untextured alpha-blended run whose every vertex is fully opaque.
    bool Opaque(const DrawBatch& run) const;
    void Rasterize(const DrawList& list);
    bool EnsureFrameTexture(int width, int height);
    void ClearIfNothingDrawn();

    SDL_Renderer* renderer = nullptr;
    SDL_Surface* ownedSurface = nullptr;
    bool accelerated = false;
    bool batching = true;
    bool ownRasterizer = true;
    std::string rendererName;
    int drawCalls = 0;
    TextureId nextTexture = 1;
    struct TextureEntry {
        SDL_Texture* Texture = nullptr;
        int Width = 0;
        int Height = 0;
        RasterTexture Pixels;  // software renderers: the copy SoftwareRasterizer samples
    };
    std::map<TextureId, TextureEntry> textures;
    // Scratch buffers reused from frame to frame so submitting allocates nothing once warm.
    std::vector<SDL_Vertex> vertexScratch;
    std::vector<int> indexScratch;
    std::vector<DrawBatch> runScratch;
    // The own-rasterizer path: the frame's pixels, drawn on the CPU and copied to the output.
    SoftwareRasterizer rasterizer;
    SDL_Texture* frameTexture = nullptr;
    int frameWidth = 0, frameHeight = 0;
    Color clearColor;
    bool frameDrawn = false;       // the output holds this frame's picture (rasterized or cleared)
    bool frameRasterized = false;  // frameTexture holds this frame's pixels
};

}  // namespace deckstar
