#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/sim/SimOptions.h"

namespace deckstar {

class Engine;

// One headless run: an Engine with a fixed frame time, drawing into the null render backend
// (unless the options say not to),
// runs the first scene (the named one, else "FirstScene" of content/game.json) for the
// asked number of frames, then the report is made and the engine quits.
//
// The report: "scene" (the scene started), "active_scene" (the one running at the end),
// "frames", "dt", "drawn", "seed" (null when unseeded), "game_seconds", "wall_seconds",
// "game_seconds_per_wall_second" (how much faster than real time the run went), "objects",
// "state_hash" (StateHash of the scenes after the last frame), "log" {"info", "warning",
// "error"} (entries written during the run, quit included), and whatever the live
// ReportSource components add, and "ended" when a Finished test is set. Apart from the two
// wall-clock figures it depends only on the content, the options and the seed.
class Simulation {
public:
    // Exit codes of the simulator.
    static constexpr int Ok = 0;
    static constexpr int Failed = 1;  // the scene's content is broken, the report cannot be written
    static constexpr int Usage = 2;   // bad options, no such scene
    static constexpr int Unfinished = 3;  // a run that should end by itself reached its frame cap

    struct Result {
        int ExitCode = Ok;
        std::string Error;      // for standard error when ExitCode is not Ok
        nlohmann::json Report;  // set once the run happened
    };

    explicit Simulation(SimOptions options);

    // Runs once the first scene is loaded, before the first frame, with the engine current
    // (the level's mission start goes here). Returning false ends the run with Usage and the
    // message put into error.
    std::function<bool(Engine& engine, std::string& error)> BeforeFirstFrame;
    // Asked after every frame; true ends the run before the asked number of frames (a level
    // that has completed or failed). The report's "ended" says whether it did.
    std::function<bool()> Finished;

    Result Run();

    // "-" writes to standard output; false with a message when the file cannot be written.
    static bool WriteReport(const nlohmann::json& report, const std::string& path, std::string& error);

private:
    SimOptions options_;
};

}  // namespace deckstar
