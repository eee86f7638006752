/*
 * Drives the player ship manager through the catalogue it loads, the inventory data it receives
 * and the unlock events it listens to, using the economy fixture's engine and scratch managers.
 * Started() creates the manager and runs one frame, and the tests then read its public lists, the
 * current ship, the warnings in the log and the number of requests waiting in the backend queue.
 * The table tests rebuild the engine and managers for each case, so no case inherits another's
 * lists or log.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "backend/InventoryData.h"
#include "backend/ItemId.h"
#include "backend/UnlockShipRequest.h"
#include "combat/PlayerShip.h"
#include "platform/util/Log.h"
#include "profile/PlayerShipManager.h"

namespace deckstar::testing {
namespace {

// Keeps log order, so a comparison with an expected list also fails on an extra, repeated or
// misplaced warning. Clear the log first, or earlier entries are counted too.
std::vector<std::string> Warnings() {
    std::vector<std::string> out;
    for (const auto& entry : Log::Entries())
        if (entry.Level == LogLevel::Warning) out.push_back(entry.Text);
    return out;
}

// Dereferences without a check, so the template must exist and carry a PlayerShip.
const PlayerShip& ShipOf(const TemplateRef& ship) { return *ship.Get()->GetComponent<PlayerShip>(); }

struct ShipCatalogueTest : EconomyFixture {
    // The frame lets the manager do its start-up work before a test looks at its lists. Data files
    // must therefore be written before this call.
    PlayerShipManager& Started() {
        PlayerShipManager* ships = PlayerShipManager::Instance();
        Frames(1);
        return *ships;
    }
    // Counts whatever requests are pending, not only this manager's, so tests compare it with a
    // count taken beforehand.
    int Saves() const { return static_cast<int>(PlayFabManager::Instance()->PendingRequests.size()); }
};

TEST_F(ShipCatalogueTest, CatalogueEntriesAreMatchedIgnoringCaseAndProblemsAreWarnings) {
    struct Case {
        const char* Name;
        Json Entries;
        std::vector<std::string> Titles;  // BaseShip, LaserShip
        std::vector<std::string> Warned;
    };
    // Warnings differ in how they spell the id: a ship without an entry is named in lower case,
    // while an unmatched or incomplete entry keeps the catalogue's spelling. A missing description
    // still lets the title through; an empty one, as for BaseShip in the third case, brings no
    // warning.
    const std::vector<Case> cases = {
        {"lower-case id", Json::array({{{"id", "baseship"}, {"title", "B"}, {"description", "d"}},
                                       {{"id", "LaserShip"}, {"title", "L"}, {"description", "d"}}}),
         {"B", "L"}, {}},
        {"no LaserShip entry", Json::array({{{"id", "BaseShip"}, {"title", "B"}, {"description", "d"}}}), {"B", ""},
         {"Missing Ship Data: lasership"}},
        {"unknown id", Json::array({{{"id", "Ghost"}, {"title", "G"}}, {{"id", "BaseShip"}, {"title", "B"}, {"description", ""}},
                                    {{"id", "LaserShip"}, {"title", "L"}, {"description", "d"}}}),
         {"B", "L"}, {"Unmatched ship data: Ghost"}},
        {"missing description", Json::array({{{"id", "BASESHIP"}, {"title", "B"}},
                                             {{"id", "LaserShip"}, {"title", "L"}, {"description", "d"}}}),
         {"B", "L"}, {"Bad data for Ship: BASESHIP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The old engine goes before its managers are reset, and the new ship data is in place
        // before a manager can read it. The log is cleared last, so only warnings from Started()
        // reach the comparison.
        GameEngine.reset();
        ResetManagers();
        WriteShipData(Json{{"playerships", c.Entries}}.dump());
        NewEngine();
        Log::Clear();
        PlayerShipManager& ships = Started();
        ASSERT_EQ(ships.PlayerShips.size(), 2u);
        // The template keeps its own id and position even when the catalogue writes "baseship" or
        // "BASESHIP".
        EXPECT_EQ(ItemId(ships.PlayerShips[0]), "BaseShip");
        EXPECT_EQ(ShipOf(ships.PlayerShips[0]).Title, c.Titles[0]);
        EXPECT_EQ(ShipOf(ships.PlayerShips[1]).Title, c.Titles[1]);
        EXPECT_EQ(Warnings(), c.Warned);
    }
}

TEST_F(ShipCatalogueTest, PublishedDataDecidesOwnershipNewMarksAndSelectionTheCurrentShipStaysOwned) {
    struct Case {
        const char* Name;
        std::vector<std::string> Owned;
        std::optional<std::string> Selected;
        std::vector<std::string> ExpectedOwned;
        std::string ExpectedCurrent;
    };
    // BaseShip is current when the data arrives. Owning and selecting only LaserShip thus gives
    // LaserShip, BaseShip: the published list first, then the ship that was current. Unlike
    // catalogue ids, a selection must match in case, so "lasership" leaves BaseShip current.
    const std::vector<Case> cases = {
        {"empty owned list", {}, std::nullopt, {"BaseShip"}, "BaseShip"},
        {"owns and selects LaserShip", {"LaserShip"}, "LaserShip", {"LaserShip", "BaseShip"}, "LaserShip"},
        {"selection differs by case", {"BaseShip", "LaserShip"}, "lasership", {"BaseShip", "LaserShip"}, "BaseShip"},
        {"unknown selection", {"BaseShip"}, "Ghost", {"BaseShip"}, "BaseShip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameEngine.reset();
        ResetManagers();
        NewEngine();
        PlayerShipManager& ships = Started();
        // This id appears in no expected list, which proves that published data replaces the owned
        // ships instead of adding to them.
        ships.OwnedShipIds = {"Stale"};
        int changed = 0;
        ships.PlayerShipChanged.Add([&] { ++changed; });
        InventoryData data;
        data.OwnedShipIds = c.Owned;
        data.NewShipIds = {"LaserShip"};
        data.SelectedShip = c.Selected;
        ships.OnInventoryUpdated(data);
        EXPECT_EQ(ships.OwnedShipIds, c.ExpectedOwned);
        EXPECT_EQ(ships.NewShipIds, (std::vector<std::string>{"LaserShip"}));
        EXPECT_EQ(ships.CurrentShipId(), c.ExpectedCurrent);
        // The event fires once for a real switch and not at all when the current ship stays the
        // same.
        EXPECT_EQ(changed, c.ExpectedCurrent == "LaserShip" ? 1 : 0);
    }
}

TEST_F(ShipCatalogueTest, SelectingANewShipClearsItsMarkAndQueuesTwoSaves) {
    PlayerShipManager& ships = Started();
    ships.NewShipIds = {"LaserShip"};
    std::vector<std::string> unset;
    ships.ShipUnsetAsNew.Add([&](const TemplateRef& ship) { unset.push_back(ItemId(ship)); });
    const int before = Saves();
    ships.SelectCurrentShip(ships.PlayerShips[1]);
    EXPECT_EQ(ships.CurrentShipId(), "LaserShip");
    EXPECT_TRUE(ships.NewShipIds.empty());
    EXPECT_EQ(unset, (std::vector<std::string>{"LaserShip"}));
    // Both requests come from the one selecting call, which also cleared the mark.
    EXPECT_EQ(Saves() - before, 2);
    // Not new any more: showing it again changes nothing.
    ships.UnsetShipAsNew(ships.PlayerShips[1]);
    EXPECT_EQ(Saves() - before, 2);
}

TEST_F(ShipCatalogueTest, AnUnlockAlreadyListedAsNewQueuesNoSaveOtherwiseOneAndTheHandlersDetachOnce) {
    PlayerShipManager& ships = Started();
    PlayFabManager* hub = PlayFabManager::Instance();
    ships.NewShipIds = {"LaserShip"};
    const int before = Saves();
    hub->UnlockShipRequest->OnShipUnlocked.Invoke("LaserShip");
    EXPECT_EQ(Saves(), before);
    // With the id gone from the list, the same event now has something to add, so it queues one
    // request.
    ships.NewShipIds.clear();
    hub->UnlockShipRequest->OnShipUnlocked.Invoke("LaserShip");
    EXPECT_EQ(ships.NewShipIds, (std::vector<std::string>{"LaserShip"}));
    EXPECT_EQ(Saves(), before + 1);
    ships.OnApplicationQuit();
    EXPECT_TRUE(ships.HasDetached);
    // Emptied again so that a handler still attached would show up by putting the id back.
    ships.NewShipIds.clear();
    hub->UnlockShipRequest->OnShipUnlocked.Invoke("LaserShip");
    EXPECT_TRUE(ships.NewShipIds.empty());
}

}  // namespace
}  // namespace deckstar::testing
