#pragma once

#include "platform/math/Vector3.h"

namespace deckstar {

enum class Easing { Linear, CubicIn, CubicOut, CubicInOut };
enum class TweenState { Running, Paused, Stopped };

// The easing curve at progress t in [0, 1].
float Ease(Easing easing, float t);

// A value moving from a start to an end value over a duration along an easing curve,
// advanced by the caller's frame time. A new tween is stopped; reaching the duration stops
// it with the elapsed time clamped; stopping keeps the current value.
template <class T>
class ValueTween {
public:
    void Start(const T& from, const T& to, float duration, Easing easing = Easing::Linear) {
        start_ = from;
        end_ = to;
        duration_ = duration;
        easing_ = easing;
        elapsed_ = 0.0f;
        state_ = TweenState::Running;
    }

    void Advance(float dt) {
        if (state_ != TweenState::Running) return;
        if (dt > 0.0f) elapsed_ += dt;
        if (elapsed_ >= duration_) {
            elapsed_ = duration_ > 0.0f ? duration_ : 0.0f;
            state_ = TweenState::Stopped;
        }
    }

    void Pause() {
        if (state_ == TweenState::Running) state_ = TweenState::Paused;
    }
    void Resume() {
        if (state_ == TweenState::Paused) state_ = TweenState::Running;
    }
    void Stop() { state_ = TweenState::Stopped; }

    T Value() const { return start_ + (end_ - start_) * Ease(easing_, Progress()); }
    // Elapsed over duration; a tween without duration counts as finished.
    float Progress() const { return duration_ > 0.0f ? elapsed_ / duration_ : 1.0f; }

    TweenState State() const { return state_; }
    bool IsRunning() const { return state_ == TweenState::Running; }
    float Elapsed() const { return elapsed_; }
    float Duration() const { return duration_; }
    const T& StartValue() const { return start_; }
    const T& EndValue() const { return end_; }
    Easing Curve() const { return easing_; }

private:
    T start_{};
    T end_{};
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    Easing easing_ = Easing::Linear;
    TweenState state_ = TweenState::Stopped;
};

using FloatTween = ValueTween<float>;
using Vector3Tween = ValueTween<Vector3>;

}  // namespace deckstar
