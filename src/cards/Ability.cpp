/*
 * By default, activation reports no effect and deactivation just notifies OnDeactivated's
 * listeners.
 */
#include "cards/Ability.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(Ability)

bool Ability::Activate() { return false; }

void Ability::Deactivate() { OnDeactivated.Invoke(); }

}  // namespace deckstar
