#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace deckstar {

// What one run of the game window does; filled from the command line by GameCommandLine.
struct GameOptions {
    int WindowWidth = 540;
    int WindowHeight = 960;
    bool Fullscreen = false;
    bool Headless = false;
    bool VSync = true;
    bool Software = false;   // skip the accelerated renderer
    bool Batching = true;    // off: one SDL draw call per shape (the comparison path)
    int FrameCap = 60;       // frames per second at most; 0 for no cap
    std::string Scene;       // empty: the game's first scene
    std::string Mission;     // "Regular:Medium": start that level after the first frame
    std::string ScreenshotPath;
    std::optional<long long> Frames;  // quit after this many frames
    std::optional<uint64_t> Seed;
    std::optional<double> DeltaTime;  // fixed frame time; screenshots and headless runs default to 1/60
    std::string ContentDir;
    std::string DataDir;

    // Frame time to use: --dt, else fixed 1/60 for runs that must repeat (screenshots, headless),
    // else none (real time).
    std::optional<double> FixedDeltaTime() const;
    // Frames to run before quitting: --frames, else 30 for a screenshot, else none (until closed).
    std::optional<long long> FrameLimit() const;
};

}  // namespace deckstar
