/*
 * Builds and submits one frame each time the engine runs its render hook. RenderFrame empties the
 * shared draw list, then the cameras, the interface and the added passes append to it in that
 * order, so later ones land on top. The list is submitted once, after which a requested screenshot
 * is taken.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/InterfaceFrame.h"

namespace deckstar {

namespace {
RenderSystem* current = nullptr;
}

RenderSystem* RenderSystem::Current() { return current; }

RenderSystem::RenderSystem(Engine& e, RenderBackend& b) : engine(e), backend(b), textures(&b) {
    Vector2 size = backend.OutputSize();
    Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    // The hook captures this, so the destructor has to remove it.
    hookId = engine.AddFrameHook(FramePhase::Render, [this] { RenderFrame(); });
    current = this;
}

RenderSystem::~RenderSystem() {
#ifdef DECKSTAR_INTERFACE_PASS
    InterfaceFrame::ReleaseBackend(backend);
#endif
    // The engine is called only while it is still the current one, as it may be gone before this
    // object.
    if (Engine::Current() == &engine) engine.RemoveFrameHook(hookId);
    if (current == this) current = nullptr;
}

int RenderSystem::AddPass(int order, Pass pass) {
    int id = nextPassId++;
    passes.push_back({id, order, std::move(pass)});
    // Stable, so passes with equal order run in the order they were added.
    std::stable_sort(passes.begin(), passes.end(), [](const PassEntry& a, const PassEntry& b) { return a.Order < b.Order; });
    return id;
}

void RenderSystem::RemovePass(int id) {
    passes.erase(std::remove_if(passes.begin(), passes.end(), [id](const PassEntry& p) { return p.Id == id; }),
                 passes.end());
}

void RenderSystem::RequestScreenshot(std::string pngPath, std::function<void(bool)> done) {
    // Holds one request: another made before the next frame replaces both path and callback.
    screenshotPath = std::move(pngPath);
    screenshotDone = std::move(done);
}

void RenderSystem::WorldPass() {
    Vector2 screen = backend.OutputSize();
    std::vector<Camera*> cameras = Camera::AllCameras();
    // Renderers sorted once per frame; the stable sort keeps enabling order within an order.
    std::vector<Renderer*> renderers = Renderer::AllEnabled();
    std::stable_sort(renderers.begin(), renderers.end(),
                     [](const Renderer* a, const Renderer* b) { return a->SortingOrder < b->SortingOrder; });
    for (Camera* cam : cameras) {
        RenderContext ctx;
        ctx.ViewCamera = cam;
        ctx.View = cam->View(screen);
        ctx.List = &list;
        // Points into ctx itself, so a copy of ctx would still refer to this one's view.
        ctx.Paint.View = &ctx.View;
        ctx.Paint.ResolveTexture = [this](const std::string& name) { return textures.Get(name); };
        ClipRect vp = ctx.View.PixelViewport();
        // Skipped before any clip is set, so there is nothing to undo.
        if (vp.w <= 0 || vp.h <= 0) continue;
        bool full = vp.x <= 0 && vp.y <= 0 && vp.w >= static_cast<int>(screen.x) && vp.h >= static_cast<int>(screen.y);
        if (!full) list.SetClipRect(vp.x, vp.y, vp.w, vp.h);
        // BeginFrame has already filled the output with the first camera's colour, so a full-size
        // first camera needs no rectangle. Later cameras do, to cover what was drawn beneath them.
        if (cam->ClearFlags == Camera::ClearMode::SolidColor && (cam != cameras.front() || !full)) {
            Color bg = cam->BackgroundColor;
            bg.a = 1;
            list.AddRect(static_cast<float>(vp.x), static_cast<float>(vp.y), static_cast<float>(vp.w),
                         static_cast<float>(vp.h), bg);
        }
        for (Renderer* r : renderers) {
            GameObject* go = r->GetGameObject();
            if (!go || !cam->SeesLayer(go->Layer())) continue;
            r->Draw(ctx);
        }
        // Otherwise the next full-size camera or the interface would inherit this clip.
        if (!full) list.ClearClipRect();
    }
}

void RenderSystem::RenderFrame() {
    Vector2 size = backend.OutputSize();
    Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    list.Clear();
    std::vector<Camera*> cameras = Camera::AllCameras();
    Color clear = Background;
    if (!cameras.empty() && cameras.front()->ClearFlags == Camera::ClearMode::SolidColor)
        clear = cameras.front()->BackgroundColor;
    clear.a = 1;
    backend.BeginFrame(clear);
    WorldPass();
    InterfaceFrame::Render(list, backend);
    // Iterates the vector directly, so a pass must not add or remove passes while it runs.
    for (const PassEntry& p : passes) p.Fn(list, backend);
    backend.Submit(list);
    if (!screenshotPath.empty()) {
        bool ok = backend.SaveScreenshot(screenshotPath);
        screenshotPath.clear();
        // Path and callback are both emptied before the call, so done may request another
        // screenshot without having it wiped.
        if (auto done = std::move(screenshotDone)) {
            screenshotDone = {};
            done(ok);
        }
    }
    backend.EndFrame();
    ++frames;
}

}  // namespace deckstar
