#pragma once

#include <cstdint>

namespace deckstar {

// One engine's clocks: the game clock (scaled) and real time since start, and frame counts.
class Clock {
public:
    // Starts a frame lasting unscaledDelta real seconds.
    void Advance(double unscaledDelta) {
        ++frameCount_;
        unscaledDelta_ = unscaledDelta;
        unscaledTime_ += unscaledDelta;
        delta_ = unscaledDelta * timeScale_;
        now_ += delta_;
    }
    double Now() const { return now_; }
    double DeltaTime() const { return delta_; }
    double UnscaledTime() const { return unscaledTime_; }
    double UnscaledDeltaTime() const { return unscaledDelta_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    uint64_t FrameCount() const { return frameCount_; }

private:
    double now_ = 0.0;
    double delta_ = 0.0;
    double unscaledTime_ = 0.0;
    double unscaledDelta_ = 0.0;
    float timeScale_ = 1.0f;
    uint64_t frameCount_ = 0;
};

}  // namespace deckstar
