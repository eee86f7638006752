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
    bool Journey = false;   // run the player journey (PlayerJourney) instead of a scene
    bool Events = false;    // print each analytics event of the run as it is sent
    std::string AnalyticsEndpoint;  // post the analytics events here too (over the data folder's analytics.json)

    // Frames to run: --frames, else --seconds / --dt rounded up, else one second's worth.
    long long FrameCount() const;
};

}  // namespace deckstar
