/*
 * Registers shared options on a CLI11 app and runs the parse, turning each CLI11 parse exception
 * into an Outcome. Options are bound to the caller's variables by reference, so those must outlive
 * the parse, and the Add calls have to come before Parse.
 */
#include "platform/util/CommandLine.h"

namespace deckstar {

void CommandLine::AddEngineOptions(CLI::App& app, const std::string& program, std::string& contentDir,
                                   std::string& dataDir, std::optional<uint64_t>& seed) {
    app.set_version_flag("--version", program + " " + DECKSTAR_VERSION);
    // Assigned up front so that contentDir holds the default when --content is absent; default_str
    // only affects the help text.
    contentDir = DECKSTAR_DEFAULT_CONTENT_DIR;
    app.add_option("--seed", seed, "Seed of the random source (default: unseeded)");
    app.add_option("--content", contentDir, "Content folder")->default_str(DECKSTAR_DEFAULT_CONTENT_DIR)
        ->check(CLI::ExistingDirectory);
    app.add_option("--data-dir", dataDir, "Persistent data folder (default: $XDG_DATA_HOME/deckstar)");
}

void CommandLine::AddMissionOption(CLI::App& app, std::string& mission) {
    app.add_option("--mission", mission,
                   "Start a level of this mission after the first frame, DIFFICULTY:LENGTH (e.g. Regular:Medium)");
}

CommandLine::Outcome CommandLine::Parse(CLI::App& app, const std::string& program,
                                        const std::vector<std::string>& args,
                                        const std::function<void()>& afterParse) {
    Outcome outcome;
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
        // Inside the try so that a ValidationError thrown here is reported like any other bad
        // option. Help and version requests throw earlier and skip it.
        if (afterParse) afterParse();
    } catch (const CLI::CallForHelp&) {
        // The help and version exceptions derive from ParseError, so their handlers must precede
        // the general one, or both requests would exit with 2.
        outcome.Exit = true;
        outcome.Output = app.help();
    } catch (const CLI::CallForVersion&) {
        outcome.Exit = true;
        outcome.Output = program + " " + DECKSTAR_VERSION + "\n";
    } catch (const CLI::ParseError& e) {
        outcome.Exit = true;
        outcome.ExitCode = 2;
        outcome.Output = program + ": " + e.what() + "\nRun with --help for the options.\n";
    }
    return outcome;
}

}  // namespace deckstar
