#pragma once

#include <chrono>
#include <string>

#include "platform/sdl/GameOptions.h"

namespace deckstar {

// The desktop game: engine, window or headless backend, render system, audio and input, and
// the frame loop with its cap, screenshot and frame limit.
class GameApp {
public:
    GameApp(GameOptions options, std::chrono::steady_clock::time_point launched);
    // Exit code: 0 on a normal end, 1 when the window, renderer, scene or screenshot failed.
    int Run();

private:
    GameOptions options;
    std::chrono::steady_clock::time_point launched;
};

}  // namespace deckstar
