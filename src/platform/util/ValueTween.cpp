/*
 * Reshapes linear progress into eased progress; ValueTween::Value calls it on each read, so no
 * eased value is stored.
 */
#include "platform/util/ValueTween.h"

#include "platform/math/Mathf.h"

namespace deckstar {

float Ease(Easing easing, float t) {
    t = Mathf::Clamp01(t);
    switch (easing) {
        case Easing::Linear: return t;
        case Easing::CubicIn: return t * t * t;
        case Easing::CubicOut: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Easing::CubicInOut: {
            // Both halves meet at t = 0.5: 4 * 0.125 and 1 - 1/2.
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u / 2.0f;
        }
    }
    return t;
}

}  // namespace deckstar
