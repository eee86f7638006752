/*
 * Sends the entity and the AbilityId held at each attempt, then lets the shared unlock handling
 * publish the result and report "NewCardId" through OnCardUnlocked.
 */
#include "backend/UnlockAbilityRequest.h"

#include "backend/PlayFabManager.h"

namespace deckstar {

Json UnlockAbilityRequest::Parameter() const {
    return UnlockAbilityArgument{Entity, AbilityId}.ToJson();
}

void UnlockAbilityRequest::HandleResult(const Json& result) {
    HandleUnlockResult(result, "NewCardId", OnCardUnlocked);
}

void UnlockAbilityRequest::InvokeErrorCallbacks() {
    ServerFunctionRequest::InvokeErrorCallbacks();
    Hub().LoadInventory();
}

}  // namespace deckstar
