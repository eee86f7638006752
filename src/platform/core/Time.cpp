#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace deckstar {

namespace {
const Clock* CurrentClock() {
    Engine* e = Engine::Current();
    return e ? &e->GetClock() : nullptr;
}
}  // namespace

float Time::TimeScale() { auto* c = CurrentClock(); return c ? c->TimeScale() : 1.0f; }
void Time::SetTimeScale(float scale) {
    if (Engine* e = Engine::Current()) e->GetClock().SetTimeScale(scale);
}
float Time::UnscaledTime() { auto* c = CurrentClock(); return c ? static_cast<float>(c->UnscaledTime()) : 0.0f; }
float Time::UnscaledDeltaTime() {
    auto* c = CurrentClock();
    return c ? static_cast<float>(c->UnscaledDeltaTime()) : 0.0f;
}
uint64_t Time::FrameCount() { auto* c = CurrentClock(); return c ? c->FrameCount() : 0; }

}  // namespace deckstar
