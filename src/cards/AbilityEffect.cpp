/*
 * Forwards both calls to the level's AbilityEffectsManager, asking for it each time; when there is
 * none, the call does nothing.
 */
#include "cards/AbilityEffect.h"

#include "cards/AbilityEffectsManager.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(AbilityEffect)

void AbilityEffect::Activate() {
    if (AbilityEffectsManager* manager = AbilityEffectsManager::Find()) manager->ActivateEffect(this);
}

void AbilityEffect::Deactivate() {
    if (AbilityEffectsManager* manager = AbilityEffectsManager::Find()) manager->DeactivateEffect(this);
}

}  // namespace deckstar
