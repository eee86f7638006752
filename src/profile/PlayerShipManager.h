#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TemplateRef.h"
#include "platform/util/Event.h"

namespace deckstar {

struct InventoryData;

// The ship catalogue: every ship of the game (templates with a PlayerShip), the ones the player
// owns, the ones unlocked and not yet looked at, and the selected ship. Ownership, new marks
// and selection come from the player data the backend hub publishes; every change made here is
// saved back through the hub.
class PlayerShipManager : public Component {
    DECKSTAR_COMPONENT(PlayerShipManager, Component)
public:
    static constexpr const char* DefaultShipPath = "PlayerShips/BaseShip";
    static constexpr const char* LaserShipPath = "PlayerShips/LaserShip";
    static constexpr const char* ShipDataPath = "ShipData";

    Event<const TemplateRef&> ShipUnsetAsNew;
    std::vector<std::string> OwnedShipIds;
    std::vector<std::string> NewShipIds;
    // In the order the hangar shows them.
    std::vector<TemplateRef> PlayerShips;
    // The catalogue text: {"playerships": [{"id", "title", "description"}, ...]}.
    std::optional<std::string> ShipData;
    Event<> PlayerShipChanged;
    bool HasDetached = false;

    // The recorded manager; a new one knows "PlayerShips/BaseShip" and "PlayerShips/LaserShip"
    // (loaded in that order), flies the first and reads the "ShipData" text.
    static PlayerShipManager* Instance();
    static bool InstanceDestroyed();
    static void ResetClassState();

    // The selected ship; "PlayerShips/BaseShip" while none is set.
    const TemplateRef& CurrentShip();
    std::string CurrentShipId();

    bool IsOwned(const TemplateRef& ship) const;
    bool IsNew(const TemplateRef& ship) const;
    // Makes the ship current, clears its new mark and saves.
    void SelectCurrentShip(const TemplateRef& ship);
    // Clears the ship's new mark (firing ShipUnsetAsNew and saving) if it has one.
    void UnsetShipAsNew(const TemplateRef& ship);
    // Fills in the templates' titles and descriptions from ShipData; problems are warnings.
    void PopulateShipData();

    void OnInventoryUpdated(const InventoryData& data);
    void OnShipUnlocked(const std::string& shipId);

    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void Detach();
    static void Save();

    TemplateRef currentShip_;
};

}  // namespace deckstar
