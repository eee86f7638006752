#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TemplateRef.h"
#include "platform/util/Event.h"

namespace deckstar {

struct InventoryData;

// The ships the player owns, the ones not yet looked at and the selected ship, taken from the
// player data the backend hub publishes.
class PlayerShipManager : public Component {
    DECKSTAR_COMPONENT(PlayerShipManager, Component)
public:
    static constexpr const char* DefaultShipPath = "PlayerShips/BaseShip";

    std::vector<std::string> OwnedShipIds;
    std::vector<std::string> NewShipIds;
    std::vector<TemplateRef> PlayerShips;
    Event<> PlayerShipChanged;
    bool HasDetached = false;

    // The recorded manager; a new one knows the two ships "PlayerShips/BaseShip" and
    // "PlayerShips/LaserShip" and flies the first.
    static PlayerShipManager* Instance();
    static bool InstanceDestroyed();
    static void ResetClassState();

    // The selected ship; "PlayerShips/BaseShip" while none is set.
    const TemplateRef& CurrentShip();
    std::string CurrentShipId();

    void OnInventoryUpdated(const InventoryData& data);

    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void Detach();

    TemplateRef currentShip_;
};

}  // namespace deckstar
