/*
 * Keeps the active effects as a list in which every activation appends an entry and every
 * deactivation takes at most one away.
 */
#include "cards/AbilityEffectsManager.h"

#include <algorithm>

#include "cards/AbilityEffect.h"
#include "platform/core/TypeInfo.h"
#include "weapons/SceneLookup.h"

namespace deckstar {

DECKSTAR_REGISTER(AbilityEffectsManager)

AbilityEffectsManager* AbilityEffectsManager::Find() { return FindLevelObject<AbilityEffectsManager>(); }

void AbilityEffectsManager::ActivateEffect(AbilityEffect* effect) { ActiveEffects.emplace_back(effect); }

// An effect activated twice stays listed after one call; an effect that is not listed is ignored.
void AbilityEffectsManager::DeactivateEffect(AbilityEffect* effect) {
    auto it = std::find_if(ActiveEffects.begin(), ActiveEffects.end(),
                           [&](const Ref<AbilityEffect>& ref) { return ref == Ref<AbilityEffect>(effect); });
    if (it != ActiveEffects.end()) ActiveEffects.erase(it);
}

}  // namespace deckstar
