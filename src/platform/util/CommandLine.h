#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace deckstar {

// What the programs' command lines have in common: the options every program that runs the
// engine takes, and one way of parsing that turns help, version and mistakes into text and an
// exit code (help and version: 0, a bad option or value: 2 with a message naming it).
class CommandLine {
public:
    struct Outcome {
        bool Exit = false;
        int ExitCode = 0;
        std::string Output;  // text for stdout (help, version) or stderr (errors)
    };

    // --version, --seed, --content (an existing folder, default the built-in content) and --data-dir.
    static void AddEngineOptions(CLI::App& app, const std::string& program, std::string& contentDir,
                                 std::string& dataDir, std::optional<uint64_t>& seed);
    // --mission DIFFICULTY:LENGTH: the program starts a level of that mission. Kept as text here;
    // the level code reads it (LevelSimulation::ParseMission).
    static void AddMissionOption(CLI::App& app, std::string& mission);
    // Parses args (without the program name). afterParse runs on success and may throw
    // CLI::ValidationError for checks across options.
    static Outcome Parse(CLI::App& app, const std::string& program, const std::vector<std::string>& args,
                         const std::function<void()>& afterParse = {});
};

}  // namespace deckstar
