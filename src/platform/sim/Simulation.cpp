/*
 * Steps a scene through a set number of frames and gathers the outcome in a JSON report. Run picks
 * the scene, builds an engine and, when drawing, a render system on the null backend. It then
 * loads the scene, calls the optional hook and steps until the frame limit, a quit or Finished
 * stops it. The report is filled while the scenes are still loaded. WriteReport stands apart, so
 * the caller decides where the report goes.
 */
#include "platform/sim/Simulation.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/GameConfig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/sim/ReportSource.h"
#include "platform/ui/InterfaceFrame.h"
#include "platform/sim/StateHash.h"
#include "platform/util/Log.h"

namespace deckstar {

namespace {

// Lets live components write straight into the report, then puts the saved figures back. A source
// that writes "frames" as 0 changes nothing, while a key of its own stays.
void AddSourceFigures(nlohmann::json& report) {
    // The engine's own figures win over a source that writes a key of the same name.
    nlohmann::json own = report;
    VisitLiveObjects(true, [&report](GameObject& go) {
        // The cast gives null for a component that is not a ReportSource, and that component is
        // passed over.
        for (const auto& c : go.Components())
            if (const auto* source = dynamic_cast<const ReportSource*>(c.get())) source->WriteReport(report);
        return true;
    });
    for (auto& [key, value] : own.items()) report[key] = value;
}

}  // namespace

Simulation::Simulation(SimOptions options) : options_(std::move(options)) {}

Simulation::Result Simulation::Run() {
    Result result;
    std::string scene = options_.Scene;
    if (scene.empty()) {
        std::string error;
        scene = GameConfig::FirstScene(options_.ContentDir, error);
        if (scene.empty()) {
            result.ExitCode = Usage;
            result.Error = "no --scene given and no first scene: " + error;
            return result;
        }
    }

    // Cleared before the engine is built, so the counts at the end include messages from loading
    // but none from an earlier run in this process.
    Log::Clear();
    EngineOptions eo;
    eo.ContentDir = options_.ContentDir;
    eo.DataDir = options_.DataDir;
    eo.Seed = options_.Seed;
    eo.FixedDeltaTime = options_.DeltaTime;
    // The backend outlives the engine: objects freed at the engine's end may still release
    // what they made on it.
    NullRenderBackend backend;
    Engine engine(eo);
    std::optional<RenderSystem> render;
    if (options_.Drawing()) render.emplace(engine, backend);
    // Without a screen there is no pointer either: interface routing is left out while it runs.
    InterfaceFrame::SetRouting(render.has_value());
    // Turns routing back on at each return below, the early ones included. It sets true rather
    // than the value found before the run.
    struct RoutingBack {
        ~RoutingBack() { InterfaceFrame::SetRouting(true); }
    } routingBack;

    if (!engine.Scenes().Exists(scene)) {
        result.ExitCode = Usage;
        result.Error = "no scene \"" + scene + "\" (expected content/scenes/" + scene + ".json in " +
                       options_.ContentDir + ")";
        return result;
    }
    std::string error;
    // The scene is known to exist by now, so a failure here is put down to its content and gives
    // Failed, not Usage.
    if (!engine.Scenes().SwitchNow(scene, &error)) {
        result.ExitCode = Failed;
        result.Error = error;
        return result;
    }
    if (BeforeFirstFrame && !BeforeFirstFrame(engine, error)) {
        result.ExitCode = Usage;
        result.Error = error;
        return result;
    }

    const long long frames = options_.FrameCount();
    long long ran = 0;
    auto started = std::chrono::steady_clock::now();
    bool ended = false;
    // Finished is asked only after a step. With 600 frames asked for and a test that turns true
    // after the tenth, the report says 10 frames and ended true.
    while (ran < frames && !engine.HasQuit() && !ended) {
        engine.Step();
        ++ran;
        ended = Finished && Finished();
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    nlohmann::json& report = result.Report;
    report["scene"] = scene;
    report["active_scene"] = engine.Scenes().ActiveName();
    report["frames"] = ran;
    report["dt"] = options_.DeltaTime;
    report["drawn"] = render.has_value();
    // Both branches are wrapped in json because a conditional expression needs one common type.
    report["seed"] = options_.Seed ? nlohmann::json(*options_.Seed) : nlohmann::json(nullptr);
    report["game_seconds"] = engine.GetClock().Now();
    report["wall_seconds"] = wall;
    // A run too short for the clock to measure gives 0 instead of a division by zero.
    report["game_seconds_per_wall_second"] = wall > 0.0 ? engine.GetClock().Now() / wall : 0.0;
    if (Finished) report["ended"] = ended;
    report["objects"] = engine.Scenes().Active().ObjectCount() + engine.Scenes().Persistent().ObjectCount();
    report["state_hash"] = StateHash::Of(engine);
    // Comes after the engine's figures, which it must be able to restore, and before "log", which
    // is assigned later and so replaces a source's key of that name.
    AddSourceFigures(report);

    // Quits before the counting, so that messages logged while quitting are included. The figures
    // read from the scenes above must be taken before this.
    engine.Quit();
    report["log"] = {{"info", Log::Count(LogLevel::Info)},
                     {"warning", Log::Count(LogLevel::Warning)},
                     {"error", Log::Count(LogLevel::Error)}};
    return result;
}

bool Simulation::WriteReport(const nlohmann::json& report, const std::string& path, std::string& error) {
    const std::string text = report.dump(2) + "\n";
    if (path == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    // Binary mode keeps "\n" as it is on platforms that would translate line ends.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Buffered output may fail only when it is flushed, so the flush comes before the test. A file
    // that could not be opened fails the same test.
    out.flush();
    if (!out) {
        error = "cannot write the report to " + path;
        return false;
    }
    return true;
}

}  // namespace deckstar
