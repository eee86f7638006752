#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace deckstar {

// What one headless run does; filled from the command line by SimCommandLine.
struct SimOptions {
    std::string Scene;  // empty: the game's first scene from content/game.json
    double DeltaTime = 1.0 / 60.0;
    std::optional<long long> Frames;
    std::optional<double> Seconds;
    std::optional<uint64_t> Seed;
    std::string ContentDir;
    std::string DataDir;
    std::string ReportPath;  // "-" for standard output, empty for none
    std::string Mission;     // "Regular:Medium": start this level as a mission-screen tap would
    std::optional<int> DumpWaves;  // generate this many levels of the mission and print them, no run
    bool UntilEnd = false;  // run the mission's level until it completes or fails (--seconds caps it)
    bool Autoplay = false;  // play the dealt cards by the simple card policy
    // Draw every frame into the null render backend; unset: yes, except for --until-end runs.
    std::optional<bool> Draw;
    bool Journey = false;   // run the player journey (PlayerJourney) instead of a scene
    bool Events = false;    // print each analytics event of the run as it is sent
    std::string AnalyticsEndpoint;  // post the analytics events here too (over the data folder's analytics.json)

    // Game seconds an --until-end run may take when --seconds does not say.
    static constexpr double UntilEndCapSeconds = 1800.0;

    // Frames to run: --frames, else --seconds / --dt rounded up, else one second's worth (the
    // cap's worth for --until-end).
    long long FrameCount() const;
    bool Drawing() const { return Draw.value_or(!UntilEnd); }
};

}  // namespace deckstar
