#include "profile/InventoryManager.h"

#include "backend/InventoryData.h"
#include "backend/ManagerRecord.h"
#include "backend/PlayFabManager.h"
#include "platform/core/TypeInfo.h"
#include "platform/util/Log.h"

#include <string>

namespace deckstar {

DECKSTAR_REGISTER(InventoryManager)

namespace {

ManagerRecord<InventoryManager>& Record() {
    static ManagerRecord<InventoryManager> record;
    return record;
}

}  // namespace

InventoryManager* InventoryManager::Instance() { return Record().GetOrCreate("Inventory"); }

void InventoryManager::ResetClassState() { Record().Reset(); }

void InventoryManager::Start() {
    if (!Record().Claim(this)) return;
    PlayFabManager* hub = PlayFabManager::Instance();
    hub->OnInventoryDataReceived.Add(this, &InventoryManager::OnInventoryUpdated);
    hub->OnInventoryCreditsReceived.Add(this, &InventoryManager::OnCreditsUpdated);
    if (hub->DataCache) pendingCredits_ = hub->DataCache->PendingCredits;
}

void InventoryManager::RewardCredits(int32_t credits) {
    // The award goes through the backend's "awardCredits" request, which is not built yet:
    // nothing is granted, and the log says so rather than pretending.
    Log::Warning("Level reward of " + std::to_string(credits) + " credits not sent: no award request yet");
}

void InventoryManager::OnInventoryUpdated(const InventoryData& data) { pendingCredits_ = data.PendingCredits; }

void InventoryManager::OnCreditsUpdated(int32_t credits) {
    credits_ = credits;
    CreditsUpdated.Invoke(credits);
}

}  // namespace deckstar
