/*
 * Turns an object by its speed times the frame's time: 90 degrees per second over 0.02 seconds is
 * 1.8 degrees.
 */
#include "platform/sim/Spinner.h"

#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(Spinner, DECKSTAR_FIELD(Axis), DECKSTAR_FIELD(DegreesPerSecond), DECKSTAR_FIELD(WorldSpace))

void Spinner::Update() {
    GetTransform().Rotate(Axis, DegreesPerSecond * Time::DeltaTime(), WorldSpace ? Space::World : Space::Self);
}

}  // namespace deckstar
