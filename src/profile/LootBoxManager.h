#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace deckstar {

struct InventoryData;

// The local view of the unopened loot boxes, taken from the player data the hub publishes.
class LootBoxManager : public Component {
    DECKSTAR_COMPONENT(LootBoxManager, Component)
public:
    // The first LootBoxManager of the loaded scenes, else one on a new "LootBoxManager" object.
    static LootBoxManager* Instance();
    static void ResetClassState();

    // The price the shop compares with the balance before it offers a loot box.
    int32_t LootBoxCost = 100;

    int32_t UnopenedLootBoxes() const { return unopenedLootBoxes_; }
    // Both go to the backend's server functions; the count follows the published player data.
    void PurchaseLootBox();
    void OpenLootBox();
    void OnLootInventoryUpdated(const InventoryData& data);

    void Start() override;

private:
    void TakeCachedCount();

    int32_t unopenedLootBoxes_ = 0;
};

}  // namespace deckstar
