#pragma once

#include <cstdint>

namespace deckstar {

// The current engine's clocks. Now() is the game clock: scaled seconds since start, standing
// still while the time scale is 0; DeltaTime() is the scaled length of the current frame.
class Time {
public:
    static float Now();
    static float DeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float UnscaledTime();
    static float UnscaledDeltaTime();
    // Number of the current frame; 1 during the first Step, 0 before it.
    static uint64_t FrameCount();
};

}  // namespace deckstar
