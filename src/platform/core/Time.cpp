/*
 * Reads the current clock, with neutral values (scale 1, the rest 0) when there is none; setting
 * the scale instead goes through the current engine, or does nothing.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace deckstar {

float Time::TimeScale() { return clock_ ? clock_->TimeScale() : 1.0f; }
void Time::SetTimeScale(float scale) {
    if (Engine* e = Engine::Current()) e->GetClock().SetTimeScale(scale);
}
float Time::UnscaledTime() { return clock_ ? static_cast<float>(clock_->UnscaledTime()) : 0.0f; }
float Time::UnscaledDeltaTime() { return clock_ ? static_cast<float>(clock_->UnscaledDeltaTime()) : 0.0f; }
uint64_t Time::FrameCount() { return clock_ ? clock_->FrameCount() : 0; }

}  // namespace deckstar
