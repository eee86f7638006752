#pragma once

namespace deckstar {

// Size of the output in window pixels: set by the window (and on every resize), else the
// headless default of a portrait phone-like screen.
class Screen {
public:
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;

    static int Width();
    static int Height();
    static void SetSize(int width, int height);
    static void Reset();
};

}  // namespace deckstar
