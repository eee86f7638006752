// deckstar-sim: runs a scene headless at a fixed frame time and reports on it as JSON.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "backend/EmbeddedService.h"
#include "backend/PlayFabManager.h"
#include "level/LevelSimulation.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/PlayFabSettings.h"
#include "platform/net/ServiceLockstep.h"
#include "platform/services/AppDataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/sim/SimCommandLine.h"
#include "platform/sim/Simulation.h"
#include "platform/util/Log.h"
#include "profile/AnalyticsManager.h"
#include "profile/PlayerJourney.h"

namespace {

using deckstar::Simulation;

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "deckstar-sim: %s\n", message.c_str());
    return code;
}

// The generated levels as one JSON array, written level by level so long dumps stay small.
int DumpWaves(const deckstar::SimOptions& o, const deckstar::LevelManager::Mission& mission) {
    deckstar::EngineOptions eo;
    eo.ContentDir = o.ContentDir;
    eo.DataDir = o.DataDir;
    eo.FixedDeltaTime = o.DeltaTime;
    deckstar::Engine engine(eo);
    if (!deckstar::SceneManager::Exists("GameScene"))
        return Fail(Simulation::Usage, "--dump-waves needs the level scene (content/scenes/GameScene.json in " +
                                           o.ContentDir + ")");
    std::FILE* out = stdout;
    if (!o.ReportPath.empty() && o.ReportPath != "-") {
        out = std::fopen(o.ReportPath.c_str(), "wb");
        if (!out) return Fail(Simulation::Failed, "cannot write to " + o.ReportPath);
    }
    // Unseeded dumps still print each level's seed, so any level can be made again.
    const uint64_t seed = o.Seed ? *o.Seed : (uint64_t{std::random_device{}()} << 32 | std::random_device{}());
    bool first = true;
    std::fputs("[", out);
    deckstar::LevelSimulation::DumpWaves(mission, seed, *o.DumpWaves, [&](nlohmann::json&& level) {
        std::fputs(first ? "\n" : ",\n", out);
        std::fputs(level.dump().c_str(), out);
        first = false;
    });
    std::fputs("\n]\n", out);
    bool written = std::fflush(out) == 0;
    if (out != stdout) written = std::fclose(out) == 0 && written;
    return written ? Simulation::Ok : Fail(Simulation::Failed, "cannot write to " + o.ReportPath);
}

// The end of an --until-end run: one line on the level's outcome (on standard output unless the
// report went there), or, when the level was still running at the cap, a message and Unfinished.
int UntilEndOutcome(const deckstar::SimOptions& o, const nlohmann::json& report) {
    const double seconds = report.value("game_seconds", 0.0);
    const nlohmann::json waves = report.value("waves", nlohmann::json::object());
    const nlohmann::json enemies = report.value("enemies", nlohmann::json::object());
    const nlohmann::json player = report.value("player", nlohmann::json::object());
    const bool alive = player.is_object() && player.value("alive", false);
    if (!report.value("ended", false)) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "the level did not end within the cap of %.0f game seconds (still on wave %d of %d); "
                      "raise it with --seconds",
                      o.Seconds ? *o.Seconds : deckstar::SimOptions::UntilEndCapSeconds,
                      waves.value("current", 0), waves.value("total", 0));
        return Fail(Simulation::Unfinished, text);
    }
    if (o.ReportPath != "-") {
        std::printf("%s after %.1f game seconds: wave %d of %d, %d of %d enemies destroyed, player %s (hull %d, "
                    "shield %d)\n",
                    report.value("outcome", std::string("running")).c_str(), seconds,
                    waves.value("current", 0), waves.value("total", 0), enemies.value("destroyed", 0),
                    enemies.value("spawned", 0), alive ? "alive" : "destroyed",
                    alive ? player.value("hull", 0) : 0, alive ? player.value("shield", 0) : 0);
    }
    return Simulation::Ok;
}

// The backend's answers in step with the frames: every answer reaches the run on the frame after
// the one its call went out in (the frame waits for it), so a seeded run repeats whether the
// service answers in a millisecond or a second. A wait is capped a little above the backend's own
// time-out; after a wait that hit the cap the run no longer waits and says so.
class BackendLockstep {
public:
    BackendLockstep() {
        deckstar::PlayFabManager::SetTransportFactory([this](const deckstar::PlayFabSettings& settings) {
            limitSeconds_ = settings.TimeoutSeconds + 5.0;
            return lockstep_.Wrap(
                std::make_unique<deckstar::CurlTransport>(settings.ResolveBaseUrl(), settings.TimeoutSeconds));
        });
    }
    ~BackendLockstep() { deckstar::PlayFabManager::SetTransportFactory(nullptr); }

    void Attach(deckstar::Engine& engine) {
        engine.AddFrameHook(deckstar::FramePhase::Input, [this] {
            if (lockstep_.Deliver(inStep_ ? limitSeconds_ : 0.0) || !inStep_) return;
            inStep_ = false;
            char text[200];
            std::snprintf(text, sizeof text,
                          "the backend did not answer within %.0f s: its answers now reach the run on frames the "
                          "wall clock chooses, so this run may not repeat for its seed",
                          limitSeconds_);
            deckstar::Log::Warning(text);
        });
    }
    // False once a wait hit the cap.
    bool InStep() const { return inStep_; }

private:
    deckstar::ServiceLockstep lockstep_;
    double limitSeconds_ = deckstar::PlayFabSettings::DefaultTimeoutSeconds + 5.0;
    bool inStep_ = true;
};

// --journey: a whole player journey in a fresh data folder (a new temporary one unless
// --data-dir names one), printed step by step; 1 when a step did not do what it should.
int Journey(const deckstar::SimOptions& o, const std::vector<std::string>& backendOptions) {
    namespace fs = std::filesystem;
    std::string folder = o.DataDir;
    bool temporary = folder.empty();
    std::error_code error;
    if (temporary) {
        std::string pattern = (fs::temp_directory_path(error) / "deckstar-journey-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return Fail(Simulation::Failed, "cannot make a temporary data folder");
        folder = pattern;
    } else if (fs::exists(folder, error) && !fs::is_empty(folder, error)) {
        return Fail(Simulation::Usage, "--journey starts a new player: --data-dir " + folder + " must be new or empty");
    }
    deckstar::EmbeddedService::Configure(folder, backendOptions);

    deckstar::PlayerJourney::Options jo;
    jo.ContentDir = o.ContentDir;
    jo.DataDir = folder;
    jo.Seed = o.Seed;
    jo.DeltaTime = o.DeltaTime;
    if (o.Seconds) jo.LevelSecondsCap = *o.Seconds;
    std::printf("Player journey in %s%s\n%s\n", folder.c_str(), temporary ? " (a new temporary folder)" : "",
                deckstar::PlayerJourney::HeaderLine().c_str());
    std::fflush(stdout);
    jo.StepEnded = [](const deckstar::PlayerJourney::Step& step) {
        std::printf("%s\n", deckstar::PlayerJourney::FormatStep(step).c_str());
        std::fflush(stdout);
    };
    // The steps are the output; the log's warnings and errors are shown when a step fails.
    const bool echo = deckstar::Log::Echo();
    deckstar::Log::SetEcho(false);
    deckstar::PlayerJourney::Result result = deckstar::PlayerJourney(jo).Run();
    deckstar::Log::SetEcho(echo);
    if (!result.Ok) {
        for (const deckstar::LogEntry& entry : deckstar::Log::Entries())
            if (entry.Level != deckstar::LogLevel::Info)
                std::fprintf(stderr, "[%s] %s\n", deckstar::Log::LevelName(entry.Level), entry.Text.c_str());
        return Fail(Simulation::Failed, "journey step \"" + result.FailedStep + "\" failed: " + result.Message +
                                            " (data folder kept: " + folder + ")");
    }
    std::printf("Journey complete: %zu steps, each as it should be.\n", result.Steps.size());
    if (temporary) fs::remove_all(folder, error);
    return Simulation::Ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<std::string> backendOptions = deckstar::PlayFabSettings::TakeCommandLine(args);
    auto parsed = deckstar::SimCommandLine::Parse(args);
    if (parsed.Exit) {
        std::fputs(parsed.Output.c_str(), parsed.ExitCode == 0 ? stdout : stderr);
        return parsed.ExitCode;
    }
    const deckstar::SimOptions& o = parsed.Options;
    if (o.Events) {
        deckstar::AnalyticsManager::SetEventObserver([](const std::string& line) {
            std::fputs((line + "\n").c_str(), stdout);
            std::fflush(stdout);
        });
    }
    if (!o.AnalyticsEndpoint.empty()) deckstar::AnalyticsManager::SetEndpoint(o.AnalyticsEndpoint);
    if (o.Journey) return Journey(o, backendOptions);
    // As in the game: the embedded local service unless the settings file or --backend names
    // another. It starts only when a run first talks to the backend (a level's reward, say).
    deckstar::EmbeddedService::Configure(o.DataDir.empty() ? deckstar::AppDataFolder::Path() : o.DataDir,
                                         backendOptions);

    deckstar::LevelManager::Mission mission;
    bool hasMission = !o.Mission.empty() || o.DumpWaves;
    std::string error;
    if (hasMission && !deckstar::LevelSimulation::ParseMission(o.Mission.empty() ? "Regular:Medium" : o.Mission,
                                                                 mission, error))
        return Fail(Simulation::Usage, error + "\nRun with --help for the options.");
    if (o.DumpWaves) return DumpWaves(o, mission);

    Simulation simulation(o);
    BackendLockstep backend;
    simulation.BeforeFirstFrame = [&backend, mission, level = !o.Mission.empty(), autoplay = o.Autoplay](
                                      deckstar::Engine& engine, std::string& message) {
        backend.Attach(engine);
        if (level) {
            if (!deckstar::SceneManager::Exists("GameScene")) {
                message = "--mission needs the level scene (content/scenes/GameScene.json)";
                return false;
            }
            deckstar::LevelSimulation::StartMission(mission);
            deckstar::LevelSimulation::TrackRun(autoplay);
        }
        return true;
    };
    if (o.UntilEnd) simulation.Finished = [] { return deckstar::LevelSimulation::LevelEnded(); };
    Simulation::Result result = simulation.Run();
    if (result.ExitCode != Simulation::Ok) return Fail(result.ExitCode, result.Error);
    result.Report["backend_in_step"] = backend.InStep();
    if (!o.ReportPath.empty() && !Simulation::WriteReport(result.Report, o.ReportPath, error))
        return Fail(Simulation::Failed, error);
    if (o.UntilEnd) return UntilEndOutcome(o, result.Report);
    return Simulation::Ok;
}
