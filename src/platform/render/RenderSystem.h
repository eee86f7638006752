#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/TextureLibrary.h"

namespace deckstar {

class Engine;

// Draws every frame at the engine's render hook: the world pass (each enabled camera in depth
// order, its renderers by sorting order), then the interface pass and any added passes, all
// into one DrawList submitted once to the backend.
class RenderSystem {
public:
    using Pass = std::function<void(DrawList&, RenderBackend&)>;

    RenderSystem(Engine& engine, RenderBackend& backend);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The render system of the current engine, if one is running.
    static RenderSystem* Current();

    // Also called by the engine's render hook; public for tools that draw without stepping.
    void RenderFrame();

    // Passes after the world and interface passes, in increasing order.
    int AddPass(int order, Pass pass);
    void RemovePass(int id);

    // The next frame is saved to the file after drawing and before being shown.
    void RequestScreenshot(std::string pngPath, std::function<void(bool saved)> done = {});

    RenderBackend& Backend() { return backend; }
    TextureLibrary& Textures() { return textures; }
    const DrawList& LastFrame() const { return list; }
    DrawStats LastStats() const { return list.Stats(); }
    long long FramesRendered() const { return frames; }
    // Cleared to when no camera is enabled.
    Color Background = Color(0.012f, 0.016f, 0.045f, 1);

private:
    void WorldPass();

    struct PassEntry {
        int Id;
        int Order;
        Pass Fn;
    };

    Engine& engine;
    RenderBackend& backend;
    TextureLibrary textures;
    DrawList list;
    int hookId = 0;
    int nextPassId = 1;
    std::vector<PassEntry> passes;
    std::string screenshotPath;
    std::function<void(bool)> screenshotDone;
    long long frames = 0;
};

}  // namespace deckstar
