#include "backend/PurchaseLootBoxRequest.h"

#include "backend/PlayFabManager.h"

namespace deckstar {

Json PurchaseLootBoxRequest::Parameter() const {
    return EntityJson();
}

void PurchaseLootBoxRequest::HandleResult(const Json& result) {
    // The whole result is the player data after the purchase.
    if (!result.is_object()) return RejectMalformed("is not a player data object");
    Hub().DispatchData(result);
    OnRequestSucceeded.Invoke();
    Hub().LoadInventory();
}

}  // namespace deckstar
