/*
 * Declares the simulator's options, ties them to the fields of a SimOptions and runs the parser
 * over the arguments once. Values land directly in the result, while the parser's outcome supplies
 * the exit flag, code and text. Rules between options are declared with them, so a forbidden
 * combination is refused during parsing. The order of declaration matters where one option refers
 * to another.
 */
#include "platform/sim/SimCommandLine.h"

#include "platform/util/CommandLine.h"

namespace deckstar {

SimCommandLine::Result SimCommandLine::Parse(const std::vector<std::string>& args) {
    Result result;
    // The options and the callbacks below keep references into result, so it must outlive the
    // parse.
    SimOptions& o = result.Options;

    CLI::App app{"deckstar-sim: runs a Deckstar scene headless at a fixed frame time and reports on it.",
                 "deckstar-sim"};
    app.add_option("--scene", o.Scene, "Scene to run (default: the game's first scene)");
    // default_str only sets the text shown in the help; the real default is the initializer in
    // SimOptions. Zero is refused because FrameCount divides by this value.
    app.add_option("--dt", o.DeltaTime, "Fixed frame time in seconds")->default_str("1/60")
        ->check(CLI::PositiveNumber);
    // The pointer is kept so that later options can exclude this one. Zero frames is allowed.
    auto* frames = app.add_option("--frames", o.Frames, "Number of frames to run")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", o.Seconds, "Game seconds to run (default 1)")
        ->check(CLI::NonNegativeNumber)->excludes(frames);
    CommandLine::AddEngineOptions(app, "deckstar-sim", o.ContentDir, o.DataDir, o.Seed);
    app.add_option("--report", o.ReportPath, "Write the JSON report to FILE, or - for standard output");
    CommandLine::AddMissionOption(app, o.Mission);
    auto* dump = app.add_option("--dump-waves", o.DumpWaves,
                                "Print the waves of N generated levels of the mission (seeds --seed, --seed + 1, "
                                "...) as a JSON array instead of running")
                     ->check(CLI::PositiveNumber);
    // get_option throws for an unknown name, so this must follow the call that adds the mission
    // option.
    CLI::Option* mission = app.get_option("--mission");
    app.add_flag("--until-end", o.UntilEnd,
                 "Run the mission's level until it completes or fails, at most --seconds game seconds "
                 "(default 1800)")
        ->needs(mission)->excludes(frames)->excludes(dump);
    app.add_flag("--autoplay", o.Autoplay,
                 "Play the dealt cards: a down shield restored, countermeasures against close enemy "
                 "projectiles, otherwise the most expensive affordable card")
        ->needs(mission)->excludes(dump);
    // Callbacks are used because Draw has three states: with neither flag given it stays unset,
    // and SimOptions::Drawing decides by UntilEnd.
    auto* draw = app.add_flag_callback("--draw", [&o] { o.Draw = true; },
                                       "Draw every frame into the null render backend (the default, except "
                                       "for --until-end, which runs much faster without)");
    app.add_flag_callback("--no-draw", [&o] { o.Draw = false; }, "Do not draw the frames")->excludes(draw);
    // The exclusions look options up by name, so those must already be declared. --seed and
    // --data-dir are not excluded and can go with a journey.
    app.add_flag("--journey", o.Journey,
                 "Run a whole player journey against the backend instead of a scene: device login, new-player "
                 "defaults, an Easy Short mission flown with card autoplay, award and claim, a card, a loot box, a "
                 "ship, a second launch; "
                 "prints each step and exits 1 when a step did not do what it should. The data folder is a new "
                 "temporary one unless --data-dir is given")
        ->excludes(app.get_option("--mission"))->excludes(app.get_option("--dump-waves"))->excludes(frames)
        ->excludes(app.get_option("--scene"))->excludes(app.get_option("--report"));
    app.add_flag("--events", o.Events,
                 "Print each analytics event of the run on standard output as it is sent, one JSON object a "
                 "line (the lines also go to analytics.jsonl in the data folder)");
    app.add_option("--analytics-endpoint", o.AnalyticsEndpoint,
                   "Also post the analytics events to this HTTP URL, in batches (default: \"Endpoint\" of "
                   "analytics.json in the data folder; none when neither names one)");

    // Until this call the fields hold only their defaults. Callers should look at Exit before
    // using Options, since a refused command line may leave them partly filled.
    CommandLine::Outcome outcome = CommandLine::Parse(app, "deckstar-sim", args);
    result.Exit = outcome.Exit;
    result.ExitCode = outcome.ExitCode;
    result.Output = std::move(outcome.Output);
    return result;
}

}  // namespace deckstar
