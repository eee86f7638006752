#include "backend/UnlockShipRequest.h"

#include "backend/PlayFabManager.h"

namespace deckstar {

Json UnlockShipRequest::Parameter() const {
    return UnlockShipArgument{Entity, ShipId}.ToJson();
}

void UnlockShipRequest::HandleResult(const Json& result) {
    HandleUnlockResult(result, "NewShipId", OnShipUnlocked);
}

// Reached when the attempts run out; a refusal or a malformed result bypasses it, so this balance
// read does not follow those.
void UnlockShipRequest::InvokeErrorCallbacks() {
    ServerFunctionRequest::InvokeErrorCallbacks();
    Hub().LoadInventory();
}

}  // namespace deckstar
