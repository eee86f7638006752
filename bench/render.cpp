// Drawing cost per frame: 10,000 shapes (plain bullets and sparks, or a mix with glowing hulls
// and beams) plus 200 interface widgets, tessellated into one DrawList and submitted to the null
// backend, to SDL's software renderer (offscreen, no display needed) and, when a display is set,
// to a hidden window's accelerated renderer; with batching on and off.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Log.h"
#include "platform/util/Random.h"

using namespace deckstar;

namespace {

constexpr int Width = 540;
constexpr int Height = 960;

const std::vector<Vector2> Arrow = {{0, 9}, {6, -5}, {0, -2}, {-6, -5}};

// The scene: shape renderers scattered over the play area (mostly small circles, some hulls
// and rings, a few beams), a camera, and a canvas with a grid of widgets.
void BuildScene(int shapes, int widgets, bool glow = true) {
    Random::Seed(42);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->GetTransform().SetPosition({0, 100, 0});
    cam->AddComponent<Camera>()->OrthographicSize = Height / 2.0f;
    for (int i = 0; i < shapes; ++i) {
        GameObject* go = GameObject::Create("Shape");
        go->GetTransform().SetPosition({Random::Range(-260.0f, 260.0f), 0, Random::Range(-470.0f, 470.0f)});
        if (glow && i % 50 == 0) {
            auto* line = go->AddComponent<LineRenderer>();
            line->Shader = "Beam";
            line->UseWorldSpace = false;
            line->Positions = {{0, 0, 0}, {0, 0, 60}};
            line->StartWidth = 3;
            continue;
        }
        auto* r = go->AddComponent<ShapeRenderer>();
        switch (i % 10) {
            case 0:
                r->Shape = ShapeType::Polygon;
                r->Points = Arrow;
                if (glow) r->Shader = "Ship";
                break;
            case 1:
                r->Shape = ShapeType::Ring;
                r->Radius = 6;
                r->InnerRadius = 4;
                break;
            default:
                r->Shape = ShapeType::Circle;
                r->Radius = Random::Range(2.0f, 5.0f);
                break;
        }
    }
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>()->ReferenceResolution = {Width, Height};
    for (int i = 0; i < widgets; ++i) {
        GameObject* go = GameObject::Create("Widget");
        go->GetTransform().SetParent(&canvasObject->GetTransform(), false);
        auto* rect = go->AddComponent<RectTransform>();
        rect->AnchorMin = rect->AnchorMax = {0, 0};
        rect->Pivot = {0, 0};
        rect->AnchoredPosition = {static_cast<float>(10 + (i % 10) * 52), static_cast<float>(10 + (i / 10) * 46)};
        rect->SizeDelta = {48, 40};
        auto* image = go->AddComponent<Image>();
        image->Color = Color(0.1f, 0.2f, 0.35f, 0.8f);
        if (i % 4 == 0) image->CornerRadius = 8;
    }
}

// Tessellation alone: 10,000 small circles into a DrawList.
void BM_DrawListCircles(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    DrawList list;
    for (auto _ : state) {
        list.Clear();
        for (int i = 0; i < n; ++i)
            list.AddCircle({static_cast<float>(i % Width), static_cast<float>((i * 7) % Height)}, 4, Color::White());
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    state.counters["vertices"] = static_cast<double>(list.Stats().Vertices);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DrawListCircles)->Arg(10000)->Unit(benchmark::kMillisecond);

// A whole frame through the render system: components to DrawList to the null backend.
void BM_FrameNullBackend(benchmark::State& state) {
    Log::SetEcho(false);
    EngineOptions options;
    options.FixedDeltaTime = 1.0 / 60.0;
    Engine engine(options);
    NullRenderBackend backend(Width, Height);
    RenderSystem render(engine, backend);
    BuildScene(static_cast<int>(state.range(0)), 200);
    engine.Step();
    for (auto _ : state) render.RenderFrame();
    DrawStats stats = render.LastStats();
    state.counters["commands"] = stats.Commands;
    state.counters["batches"] = stats.Batches;
    state.counters["vertices"] = stats.Vertices;
}
BENCHMARK(BM_FrameNullBackend)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same frame through SDL's software renderer into an offscreen surface (no display needed)
// or, when a display is set, a hidden window's accelerated renderer. Three ways to draw it:
//   path 0: batching off, one SDL_RenderGeometry call per DrawList command (one per shape);
//   path 1: batched, one SDL_RenderGeometry call per batch;
//   path 2: batched through our SoftwareRasterizer into a streaming texture, shown with one copy
//           (what the game does on a software renderer; the same as path 1 on an accelerated one).
// "Submit" is the thread CPU time from BeginFrame until SDL has drawn every queued triangle
// (SDL_RenderFlush), so work SDL defers to the end of the frame is counted; only the display's
// own Present is left out. "Frame" adds making the DrawList from the components.
struct SdlFrame {
    std::unique_ptr<SdlRenderBackend> backend;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<RenderSystem> render;
    DrawList list;

    std::unique_ptr<SdlWindow> window;

    // range(0) shapes, range(1) path, range(2) glowing hulls and beams among them,
    // range(3) a hidden window with its accelerated renderer instead of the offscreen surface.
    bool Open(benchmark::State& state) {
        Log::SetEcho(false);
        std::string error;
        if (state.range(3) != 0) {
            SdlWindow::Options wo;
            wo.Hidden = true;
            window = SdlWindow::Open(wo, &error);
            if (window) backend = SdlRenderBackend::ForWindow(window->Native(), {true, false}, &error);
        } else {
            backend = SdlRenderBackend::Offscreen(Width, Height, &error);
        }
        if (!backend) {
            state.SkipWithError(error.c_str());
            return false;
        }
        backend->SetBatching(state.range(1) != 0);
        backend->SetOwnRasterizer(state.range(1) == 2);
        EngineOptions options;
        options.FixedDeltaTime = 1.0 / 60.0;
        engine = std::make_unique<Engine>(options);
        render = std::make_unique<RenderSystem>(*engine, *backend);
        BuildScene(static_cast<int>(state.range(0)), 200, state.range(2) != 0);
        engine->Step();
        list = render->LastFrame();
        state.SetLabel(backend->RendererName() + (backend->UsesOwnRasterizer() ? "+own" : ""));
        return true;
    }
    ~SdlFrame() {
        render.reset();
        engine.reset();
        backend.reset();
        window.reset();
    }
};

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The SDL cases: each path, plain and glowing, offscreen and in a window.
void SdlCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"shapes", "path", "glow", "window"});
    for (int window : {0, 1})
        for (int glow : {0, 1}) {
            if (window && !glow) continue;
            for (int path : {2, 1, 0}) {
                if (window && path == 2) continue;  // accelerated: path 2 is path 1
                b->Args({10000, path, glow, window});
            }
        }
}

void BM_SdlSubmit(benchmark::State& state) {
    SdlFrame f;
    if (!f.Open(state)) return;
    for (auto _ : state) {
        double start = ThreadSeconds();
        f.backend->BeginFrame(Color::Black());
        f.backend->Submit(f.list);
        SDL_RenderFlush(f.backend->Native());
        state.SetIterationTime(ThreadSeconds() - start);
        f.backend->EndFrame();
    }
    state.counters["draw_calls"] = f.backend->DrawCalls();
    state.counters["vertices"] = f.list.Stats().Vertices;
}
BENCHMARK(BM_SdlSubmit)
    ->Apply(SdlCases)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_SdlFrame(benchmark::State& state) {
    SdlFrame f;
    if (!f.Open(state)) return;
    for (auto _ : state) f.render->RenderFrame();
    state.counters["draw_calls"] = f.backend->DrawCalls();
}
BENCHMARK(BM_SdlFrame)
    ->Apply(SdlCases)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
