/*
 * Publishes the returned inventory before announcing the card, so OnCardUnlocked handlers run
 * after the new data went out. OnRequestSucceeded comes last, because it ends the request's turn
 * in the hub's queue.
 */
#include "backend/OpenLootBoxRequest.h"

#include "backend/PlayFabManager.h"

namespace deckstar {

Json OpenLootBoxRequest::Parameter() const {
    return EntityJson();
}

void OpenLootBoxRequest::HandleResult(const Json& result) {
    auto data = result.is_object() ? result.find("InventoryData") : result.end();
    if (!result.is_object() || data == result.end() || !data->is_object())
        return RejectMalformed("has no \"InventoryData\"");
    Hub().DispatchData(*data);
    std::string card;
    if (NewItemId(result, "NewCardId", card)) OnCardUnlocked.Invoke(card);
    OnRequestSucceeded.Invoke();
}

}  // namespace deckstar
