/*
 * Runs one game session and turns it into an exit code. Run checks the mission and scene before it
 * opens anything, sets up the window and render backend, builds the engine on top, enters the
 * scene, and then steps frames until the engine quits, a signal arrives, the window closes or the
 * frame limit is reached. Its objects are locals, so the order they are declared in also decides
 * the order they are torn down. One StartupSteps follows the whole start-up and is logged after
 * the first frame.
 */
#include "GameApp.h"

#include "QuitSignals.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "backend/PlayFabManager.h"
#include "level/LevelSimulation.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameConfig.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneRuntime.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/util/Log.h"
#include "profile/AccountManager.h"

namespace deckstar {

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// Where start-up time goes, one step after another, for the first-frame log line.
class StartupSteps {
public:
    // Counts from launch, so the first Done also covers the time spent before Run.
    explicit StartupSteps(std::chrono::steady_clock::time_point start) : last(start) {}
    // Charges a step with the time since the previous call, so a step that goes unreported is
    // added to the next one. Calls at 12 ms and 40 ms after launch give "before the game 12,
    // window 28".
    void Done(const char* step) {
        auto now = std::chrono::steady_clock::now();
        char part[64];
        std::snprintf(part, sizeof part, "%s%s %.0f", text.empty() ? "" : ", ", step,
                      std::chrono::duration<double, std::milli>(now - last).count());
        text += part;
        last = now;
    }
    const std::string& Text() const { return text; }

private:
    std::chrono::steady_clock::time_point last;
    std::string text;
};

}  // namespace

GameApp::GameApp(GameOptions o, std::chrono::steady_clock::time_point t) : options(std::move(o)), launched(t) {}

// Besides the codes named in the header, it returns 2 for a mission that does not parse.
int GameApp::Run() {
    StartupSteps steps(launched);
    steps.Done("before the game");
    LevelManager::Mission mission;
    if (!options.Mission.empty()) {
        std::string error;
        if (!LevelSimulation::ParseMission(options.Mission, mission, error)) {
            std::fprintf(stderr, "deckstar: %s\nRun with --help for the options.\n", error.c_str());
            return 2;
        }
    }

    std::string scene = options.Scene;
    // An empty name from FirstScene means failure, with the reason in error.
    if (scene.empty()) {
        std::string error;
        scene = GameConfig::FirstScene(options.ContentDir, error);
        if (scene.empty()) {
            std::fprintf(stderr, "deckstar: no --scene given and no first scene: %s\n", error.c_str());
            return 1;
        }
    }
    // Checked before a window opens, so a mistyped name ends with the expected path on stderr.
    // Scene "Menu" in folder "content" needs content/scenes/Menu.json.
    if (!std::filesystem::exists(options.ContentDir + "/scenes/" + scene + ".json")) {
        std::fprintf(stderr, "deckstar: no scene \"%s\" (expected %s/scenes/%s.json)\n", scene.c_str(),
                     options.ContentDir.c_str(), scene.c_str());
        return 1;
    }

    // Declared ahead of the engine and render system so both are destroyed while the backend still
    // exists. The window comes first of all because the SDL renderer is made for its native
    // handle. A headless run leaves it null, which the later tests rely on.
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<RenderBackend> backend;
    if (options.Headless) {
        backend = std::make_unique<NullRenderBackend>(options.WindowWidth, options.WindowHeight);
    } else {
        std::string error;
        SdlWindow::Options wo;
        wo.Width = options.WindowWidth;
        wo.Height = options.WindowHeight;
        wo.Fullscreen = options.Fullscreen;
        window = SdlWindow::Open(wo, &error);
        steps.Done("window");
        if (!window) {
            std::fprintf(stderr, "deckstar: %s\n", error.c_str());
            return 1;
        }
        SdlRenderBackend::Options ro;
        ro.PreferAccelerated = !options.Software;
        ro.VSync = options.VSync;
        auto sdl = SdlRenderBackend::ForWindow(window->Native(), ro, &error);
        if (!sdl) {
            std::fprintf(stderr, "deckstar: %s\n", error.c_str());
            return 1;
        }
        sdl->SetBatching(options.Batching);
        Log::Info("Renderer: " + sdl->RendererName() + (sdl->Accelerated() ? " (accelerated)" : " (software)") +
                  (sdl->UsesOwnRasterizer() ? ", own rasterizer" : options.Batching ? "" : ", batching off"));
        // sdl is null after this move, so the calls on it above have to come first.
        backend = std::move(sdl);
        steps.Done("renderer");
        // Sound is optional: without an audio backend the run goes on instead of ending.
        if (auto audio = SdlAudioBackend::Create()) AudioMixer::SetBackend(std::move(audio));
        steps.Done("audio");
    }

    // Again, now that SDL and the audio device are up, in case one of them replaced the handlers.
    QuitSignals::Install();

    EngineOptions eo;
    eo.ContentDir = options.ContentDir;
    eo.DataDir = options.DataDir;
    eo.Seed = options.Seed;
    eo.FixedDeltaTime = options.FixedDeltaTime();
    Engine engine(eo);
    RenderSystem render(engine, *backend);
    steps.Done("engine");

    if (window) {
        SdlWindow* w = window.get();
        window->OnEvent = [w](const SDL_Event& e) {
            // Starting at 1, with the max below, keeps the division away from zero. A 1280x720
            // window with a 2560x1440 drawable gives a scale of 2 both ways.
            int ww = 1, wh = 1, dw = 1, dh = 1;
            SDL_GetWindowSize(w->Native(), &ww, &wh);
            w->DrawableSize(dw, dh);
            SdlInput::HandleEvent(e, {static_cast<float>(dw) / std::max(ww, 1), static_cast<float>(dh) / std::max(wh, 1)});
        };
        window->OnFocusChanged = [&engine](bool focused) { engine.SetApplicationPaused(!focused); };
    }

    // Entered at once, so a scene with bad content ends the run instead of showing an empty window.
    std::string loadError;
    bool loaded = engine.Scenes().SwitchNow(scene, &loadError);
    steps.Done("scene");
    if (!loaded) {
        std::fprintf(stderr, "deckstar: scene \"%s\" could not be loaded: %s\n", scene.c_str(), loadError.c_str());
        return 1;
    }
    if (!options.Mission.empty()) {
        // The mission needs GameScene whatever scene the run begins in, so a missing one ends the
        // run here, before any frame.
        if (!SceneManager::Exists("GameScene")) {
            std::fprintf(stderr, "deckstar: --mission needs the level scene (GameScene.json in %s/scenes)\n",
                         options.ContentDir.c_str());
            return 1;
        }
        // As the simulator does: the level is loaded at the end of the first frame.
        LevelSimulation::StartMission(mission);
        Log::Info("Starting mission " + options.Mission);
    }

    // The account manager loads "/user.dat" first; the backend hub then logs in by itself.
    AccountManager::Instance();
    steps.Done("account");
    // The handler reads launched through this, so the GameApp must stay alive for as long as the
    // event can fire.
    PlayFabManager::Instance()->OnLoginSuccessful.Add([this] {
        char text[64];
        std::snprintf(text, sizeof text, "Logged in %.1f ms after launch", MillisecondsSince(launched));
        Log::Info(text);
    });

    std::optional<long long> limit = options.FrameLimit();
    // True from the start when no screenshot is wanted. Otherwise only the callback can set it, so
    // a run that ends before its last frame counts as a failed screenshot.
    bool screenshotSaved = options.ScreenshotPath.empty();
    using clock = std::chrono::steady_clock;
    // Seconds per frame: a cap of 60 gives about 0.0167. Zero means no cap.
    auto frameBudget = options.FrameCap > 0 ? std::chrono::duration<double>(1.0 / options.FrameCap)
                                            : std::chrono::duration<double>(0);
    long long frame = 0;
    while (!engine.HasQuit() && !QuitSignals::Received()) {
        if (window && !window->PumpEvents()) break;
        auto frameStart = clock::now();
        // Decided before the step: with a limit of 100, the frame that starts at count 99 is the
        // last. A limit of 0 still runs one frame.
        bool last = limit && frame + 1 >= *limit;
        // Requested ahead of Step so that the last frame is the one captured.
        if (last && !options.ScreenshotPath.empty())
            render.RequestScreenshot(options.ScreenshotPath, [&](bool ok) { screenshotSaved = ok; });
        engine.Step();
        ++frame;
        if (frame == 1) {
            steps.Done("first frame");
            char text[96];
            std::snprintf(text, sizeof text, "First frame rendered %.1f ms after launch", MillisecondsSince(launched));
            Log::Info(std::string(text) + " (ms: " + steps.Text() + ")");
        }
        if (last) break;
        // The cap also holds where vsync is unavailable (virtual displays, software rendering).
        if (!options.Headless && frameBudget.count() > 0) {
            // Sleeps off only what Step left of the budget: 5 ms of work under a cap of 60 sleeps
            // about 11.7 ms. A frame over budget does not sleep, and its overrun is not taken from
            // the next.
            auto spent = clock::now() - frameStart;
            if (spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
        }
    }
    if (QuitSignals::Received())
        Log::Info(std::string("Quitting on ") + QuitSignals::Name(QuitSignals::Signal()));
    // Read before Quit, which may change the active scene.
    std::string lastScene = engine.Scenes().ActiveName();
    engine.Quit();
    Log::Info("Quit after " + std::to_string(frame) + " frames in scene " + lastScene);
    // Tested after Quit, so a failed screenshot still gets the full shutdown before the run
    // returns 1.
    if (!screenshotSaved) {
        std::fprintf(stderr, "deckstar: the screenshot could not be saved to %s\n", options.ScreenshotPath.c_str());
        return 1;
    }
    if (!options.ScreenshotPath.empty()) Log::Info("Screenshot saved to " + options.ScreenshotPath);
    return 0;
}

}  // namespace deckstar
