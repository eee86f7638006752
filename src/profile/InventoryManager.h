#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/util/Event.h"

namespace deckstar {

struct InventoryData;

// The local view of the credit balance and the credits waiting to be claimed; both only ever
// take what the backend hub publishes (or the starting credits of a new player).
class InventoryManager : public Component {
    DECKSTAR_COMPONENT(InventoryManager, Component)
public:
    Event<int32_t> CreditsUpdated;

    static InventoryManager* Instance();
    static void ResetClassState();

    int32_t Credits() const { return credits_; }
    int32_t PendingCredits() const { return pendingCredits_; }
    bool HasRewards() const { return pendingCredits_ > 0; }

    // A new player's balance until the service's is read; fires nothing.
    void SetStartingCredits(int32_t credits) { credits_ = credits; }
    // Asks the backend to award a completed level's credits (kept there as pending credits).
    void RewardCredits(int32_t credits);
    // Asks the backend to turn the pending credits into balance (after a rewarded video).
    void ClaimRewards();
    void OnInventoryUpdated(const InventoryData& data);
    void OnCreditsUpdated(int32_t credits);

    void Start() override;

private:
    int32_t credits_ = 0;
    int32_t pendingCredits_ = 0;
};

}  // namespace deckstar
