#include "profile/PlayerShipManager.h"

#include <algorithm>

#include "backend/InventoryData.h"
#include "backend/ItemId.h"
#include "backend/ManagerRecord.h"
#include "backend/PlayFabManager.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(PlayerShipManager, DECKSTAR_FIELD(PlayerShips))

namespace {

ManagerRecord<PlayerShipManager>& Record() {
    static ManagerRecord<PlayerShipManager> record;
    return record;
}

}  // namespace

PlayerShipManager* PlayerShipManager::Instance() {
    if (PlayerShipManager* existing = Record().Get()) return existing;
    PlayerShipManager* made = Record().GetOrCreate("PlayerShipManager");
    made->PlayerShips = {TemplateRef(DefaultShipPath), TemplateRef("PlayerShips/LaserShip")};
    made->currentShip_ = made->PlayerShips.front();
    made->PlayerShipChanged.Invoke();
    return made;
}

bool PlayerShipManager::InstanceDestroyed() { return Record().Destroyed(); }

void PlayerShipManager::ResetClassState() { Record().Reset(); }

std::string PlayerShipManager::CurrentShipId() { return ItemId(CurrentShip()); }

const TemplateRef& PlayerShipManager::CurrentShip() {
    if (currentShip_.Path().empty()) currentShip_ = TemplateRef(DefaultShipPath);
    return currentShip_;
}

void PlayerShipManager::Start() {
    if (!Record().Claim(this)) return;
    PlayFabManager::Instance()->OnInventoryDataReceived.Add(this, &PlayerShipManager::OnInventoryUpdated);
}

void PlayerShipManager::OnDestroy() {
    Detach();
    Record().Release(this);
}

void PlayerShipManager::OnApplicationQuit() { Detach(); }

void PlayerShipManager::Detach() {
    if (HasDetached) return;
    HasDetached = true;
    if (PlayFabManager::InstanceDestroyed()) return;
    PlayFabManager::Instance()->OnInventoryDataReceived.Remove(this, &PlayerShipManager::OnInventoryUpdated);
}

void PlayerShipManager::OnInventoryUpdated(const InventoryData& data) {
    // The ship flown when the data arrives always stays owned.
    const std::string current = CurrentShipId();
    if (!data.OwnedShipIds.empty())
        OwnedShipIds = data.OwnedShipIds;
    else
        OwnedShipIds.clear();
    if (std::find(OwnedShipIds.begin(), OwnedShipIds.end(), current) == OwnedShipIds.end())
        OwnedShipIds.push_back(current);
    NewShipIds = data.NewShipIds;
    if (!data.SelectedShip) return;
    for (const TemplateRef& ship : PlayerShips) {
        if (ItemId(ship) == *data.SelectedShip) {
            currentShip_ = ship;
            PlayerShipChanged.Invoke();
            return;
        }
    }
}

}  // namespace deckstar
