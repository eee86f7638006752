#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/render/RenderBackend.h"

namespace deckstar {

// Draws nothing and remembers what it was given, for tests and the headless simulator.
class NullRenderBackend : public RenderBackend {
public:
    struct TextureRecord {
        int Width = 0;
        int Height = 0;
        std::vector<uint8_t> Pixels;
        int Updates = 0;
    };

    explicit NullRenderBackend(int width = 540, int height = 960) : width(width), height(height) {}

    TextureId CreateTexture(int width, int height, const uint8_t* rgba) override;
    void UpdateTexture(TextureId texture, const uint8_t* rgba) override;
    void DestroyTexture(TextureId texture) override;

    void BeginFrame(Color clear) override;
    void Submit(const DrawList& list) override;
    void EndFrame() override;

    Vector2 OutputSize() const override { return {static_cast<float>(width), static_cast<float>(height)}; }
    // Nothing is drawn, so there is no picture to save.
    bool SaveScreenshot(const std::string& pngPath) override;
    bool SetBatching(bool on) override;

    void SetOutputSize(int w, int h) { width = w; height = h; }

    long long FrameCount() const { return frames; }
    bool InFrame() const { return inFrame; }
    Color LastClearColor() const { return lastClear; }
    // Figures of the last finished frame (or of the frame in progress before EndFrame).
    int DrawCalls() const { return drawCalls; }
    int Batches() const { return batches; }
    int Commands() const { return commands; }
    int Vertices() const { return vertices; }
    int Triangles() const { return indices / 3; }
    int Submits() const { return submits; }
    bool Batching() const { return batching; }

    int TextureCount() const { return static_cast<int>(textures.size()); }
    const TextureRecord* FindTexture(TextureId texture) const;

private:
    int width;
    int height;
    long long frames = 0;
    bool inFrame = false;
    bool batching = true;
    Color lastClear;
    int drawCalls = 0, batches = 0, commands = 0, vertices = 0, indices = 0, submits = 0;
    TextureId nextTexture = 1;
    std::map<TextureId, TextureRecord> textures;
};

}  // namespace deckstar
