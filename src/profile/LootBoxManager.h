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

    int32_t UnopenedLootBoxes() const { return unopenedLootBoxes_; }
    void OnLootInventoryUpdated(const InventoryData& data);

    void Start() override;

private:
    int32_t unopenedLootBoxes_ = 0;
};

}  // namespace deckstar
