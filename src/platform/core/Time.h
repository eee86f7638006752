#pragma once

#include <cstdint>

#include "platform/core/Clock.h"

namespace deckstar {

// The current engine's clocks. Now() is the game clock: scaled seconds since start, standing
// still while the time scale is 0; DeltaTime() is the scaled length of the current frame.
class Time {
public:
    // Read by thousands of components every frame: straight from the current engine's clock.
    static float Now() { return clock_ ? static_cast<float>(clock_->Now()) : 0.0f; }
    static float DeltaTime() { return clock_ ? static_cast<float>(clock_->DeltaTime()) : 0.0f; }
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float UnscaledTime();
    static float UnscaledDeltaTime();
    // Number of the current frame; 1 during the first Step, 0 before it.
    static uint64_t FrameCount();

    // The engine that becomes current hands over its clock (nullptr when none is current).
    static void SetCurrentClock(const Clock* clock) { clock_ = clock; }

private:
    static inline const Clock* clock_ = nullptr;
};

}  // namespace deckstar
