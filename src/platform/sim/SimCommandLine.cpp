#include "platform/sim/SimCommandLine.h"

#include "platform/util/CommandLine.h"

namespace deckstar {

SimCommandLine::Result SimCommandLine::Parse(const std::vector<std::string>& args) {
    Result result;
    SimOptions& o = result.Options;

    CLI::App app{"deckstar-sim: runs a Deckstar scene headless at a fixed frame time and reports on it.",
                 "deckstar-sim"};
    app.add_option("--scene", o.Scene, "Scene to run (default: the game's first scene)");
    app.add_option("--dt", o.DeltaTime, "Fixed frame time in seconds")->default_str("1/60")
        ->check(CLI::PositiveNumber);
    auto* frames = app.add_option("--frames", o.Frames, "Number of frames to run")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", o.Seconds, "Game seconds to run (default 1)")
        ->check(CLI::NonNegativeNumber)->excludes(frames);
    CommandLine::AddEngineOptions(app, "deckstar-sim", o.ContentDir, o.DataDir, o.Seed);
    app.add_option("--report", o.ReportPath, "Write the JSON report to FILE, or - for standard output");
    app.add_option("--mission", o.Mission,
                   "Start a level of this mission after the first frame, DIFFICULTY:LENGTH (e.g. Regular:Medium)");
    app.add_option("--dump-waves", o.DumpWaves,
                   "Print the waves of N generated levels of the mission (seeds --seed, --seed + 1, ...) "
                   "as a JSON array instead of running")
        ->check(CLI::PositiveNumber);

    CommandLine::Outcome outcome = CommandLine::Parse(app, "deckstar-sim", args);
    result.Exit = outcome.Exit;
    result.ExitCode = outcome.ExitCode;
    result.Output = std::move(outcome.Output);
    return result;
}

}  // namespace deckstar
