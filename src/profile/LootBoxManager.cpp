#include "profile/LootBoxManager.h"

#include "backend/InventoryData.h"
#include "platform/core/ManagerRecord.h"
#include "backend/PlayFabManager.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(LootBoxManager, DECKSTAR_FIELD(LootBoxCost))

namespace {

ManagerRecord<LootBoxManager>& Record() {
    static ManagerRecord<LootBoxManager> record;
    return record;
}

}  // namespace

LootBoxManager* LootBoxManager::Instance() {
    // The record is set only at start, so every request searches the scenes first.
    if (LootBoxManager* found = FindObjectOfType<LootBoxManager>(true)) return found;
    LootBoxManager* made = GameObject::Create("LootBoxManager")->AddComponent<LootBoxManager>();
    made->TakeCachedCount();
    return made;
}

void LootBoxManager::TakeCachedCount() {
    // The hub saves this count with the player data: a manager made after the data was
    // published must not hold 0 until the next publication, or the next save (the hub asks for
    // the manager while it gathers the data) would wipe the player's unopened loot boxes.
    if (PlayFabManager::InstanceDestroyed()) return;
    if (const auto& cache = PlayFabManager::Instance()->DataCache) unopenedLootBoxes_ = cache->UnopenedLootBoxes;
}

void LootBoxManager::ResetClassState() { Record().Reset(); }

void LootBoxManager::Start() {
    if (!Record().Claim(this)) return;
    PlayFabManager::Instance()->OnInventoryDataReceived.Add(this, &LootBoxManager::OnLootInventoryUpdated);
    TakeCachedCount();
}

void LootBoxManager::PurchaseLootBox() { PlayFabManager::Instance()->PurchaseLootBox(); }

void LootBoxManager::OpenLootBox() { PlayFabManager::Instance()->OpenLootBox(); }

void LootBoxManager::OnLootInventoryUpdated(const InventoryData& data) { unopenedLootBoxes_ = data.UnopenedLootBoxes; }

}  // namespace deckstar
