/*
 * Measures an ability's life on the game clock: Activate stores the start time and StepDuration
 * calls Deactivate once Duration has passed.
 */
#include "cards/DurationAbility.h"

#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(DurationAbility, DECKSTAR_FIELD(Duration))

bool DurationAbility::Activate() {
    if (activated_) return false;
    activated_ = true;
    ActivationTime = Time::Now();
    return true;
}

void DurationAbility::Deactivate() {
    // Listeners run while activated_ is still true, so an Activate called from one is refused.
    OnDeactivated.Invoke();
    activated_ = false;
}

void DurationAbility::StepDuration() {
    if (activated_ && Time::Now() - ActivationTime >= Duration) Deactivate();
}

}  // namespace deckstar
