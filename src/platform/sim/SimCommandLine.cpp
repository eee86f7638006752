#include "platform/sim/SimCommandLine.h"

#include <CLI/CLI.hpp>

namespace deckstar {

SimCommandLine::Result SimCommandLine::Parse(const std::vector<std::string>& args) {
    Result result;
    SimOptions& o = result.Options;
    o.ContentDir = DECKSTAR_DEFAULT_CONTENT_DIR;

    CLI::App app{"deckstar-sim: runs a Deckstar scene headless at a fixed frame time and reports on it.",
                 "deckstar-sim"};
    app.set_version_flag("--version", std::string("deckstar-sim ") + DECKSTAR_VERSION);
    app.add_option("--scene", o.Scene, "Scene to run (default: the game's first scene)");
    app.add_option("--dt", o.DeltaTime, "Fixed frame time in seconds")->default_str("1/60")
        ->check(CLI::PositiveNumber);
    auto* frames = app.add_option("--frames", o.Frames, "Number of frames to run")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", o.Seconds, "Game seconds to run (default 1)")
        ->check(CLI::NonNegativeNumber)->excludes(frames);
    app.add_option("--seed", o.Seed, "Seed of the random source (default: unseeded)");
    app.add_option("--content", o.ContentDir, "Content folder")->default_str(DECKSTAR_DEFAULT_CONTENT_DIR)
        ->check(CLI::ExistingDirectory);
    app.add_option("--data-dir", o.DataDir, "Persistent data folder (default: $XDG_DATA_HOME/deckstar)");
    app.add_option("--report", o.ReportPath, "Write the JSON report to FILE, or - for standard output");
    app.add_option("--mission", o.Mission,
                   "Start a level of this mission after the first frame, DIFFICULTY:LENGTH (e.g. Regular:Medium)");
    app.add_option("--dump-waves", o.DumpWaves,
                   "Print the waves of N generated levels of the mission (seeds --seed, --seed + 1, ...) "
                   "as a JSON array instead of running")
        ->check(CLI::PositiveNumber);

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        result.Exit = true;
        result.Output = app.help();
    } catch (const CLI::CallForVersion&) {
        result.Exit = true;
        result.Output = std::string("deckstar-sim ") + DECKSTAR_VERSION + "\n";
    } catch (const CLI::ParseError& e) {
        result.Exit = true;
        result.ExitCode = 2;
        result.Output = std::string("deckstar-sim: ") + e.what() + "\nRun with --help for the options.\n";
    }
    return result;
}

}  // namespace deckstar
