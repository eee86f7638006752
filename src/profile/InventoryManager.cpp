#include "profile/InventoryManager.h"

#include "backend/InventoryData.h"
#include "platform/core/ManagerRecord.h"
#include "backend/PlayFabManager.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(InventoryManager)

namespace {

ManagerRecord<InventoryManager>& Record() {
    static ManagerRecord<InventoryManager> record;
    return record;
}

}  // namespace

InventoryManager* InventoryManager::Instance() {
    if (InventoryManager* existing = Record().Get()) return existing;
    InventoryManager* made = Record().GetOrCreate("Inventory");
    // The hub saves PendingCredits with the player data and asks for this manager while it
    // gathers them: one made after the data was published must already hold the published
    // value, not 0, or that save would wipe the credits waiting to be claimed.
    if (!PlayFabManager::InstanceDestroyed())
        if (const auto& cache = PlayFabManager::Instance()->DataCache) made->pendingCredits_ = cache->PendingCredits;
    return made;
}

void InventoryManager::ResetClassState() { Record().Reset(); }

void InventoryManager::Start() {
    if (!Record().Claim(this)) return;
    PlayFabManager* hub = PlayFabManager::Instance();
    hub->OnInventoryDataReceived.Add(this, &InventoryManager::OnInventoryUpdated);
    hub->OnInventoryCreditsReceived.Add(this, &InventoryManager::OnCreditsUpdated);
    if (hub->DataCache) pendingCredits_ = hub->DataCache->PendingCredits;
}

void InventoryManager::RewardCredits(int32_t credits) { PlayFabManager::Instance()->AwardCredits(credits); }

void InventoryManager::ClaimRewards() { PlayFabManager::Instance()->ClaimCredits(); }

void InventoryManager::OnInventoryUpdated(const InventoryData& data) { pendingCredits_ = data.PendingCredits; }

void InventoryManager::OnCreditsUpdated(int32_t credits) {
    credits_ = credits;
    CreditsUpdated.Invoke(credits);
}

}  // namespace deckstar
