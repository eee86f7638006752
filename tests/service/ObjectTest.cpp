// Entity objects: reads, atomic sets, versions, limits, and the player data merge.
#include <gtest/gtest.h>

#include "ServiceHarness.h"

namespace deckstar::service::test {
namespace {

// Drives the object calls of the service as one logged-in player and checks what is stored, how
// the profile version moves and which sets are refused. The first tests treat objects as free-form
// data under a name. The last two save `InventoryData`, which the service does not store as sent:
// it merges the client's choices into its own record and keeps ownership and credits to itself.
// Sets are followed by a fresh read, because a refused or merged save can only be judged by what
// is stored afterwards. The harness member must stay declared before the player, whose initializer
// logs in through it.
class ObjectTest : public ::testing::Test {
 protected:
  // Builds one entry of the list that SetObjects takes. A delete entry has `DeleteObject` in place
  // of the data and is written out by hand in the tests.
  static json Named(const std::string& name, const json& data) { return {{"ObjectName", name}, {"DataObject", data}}; }

  ServiceHarness service;
  TestPlayer player = service.LoginDevice("device-objects");
};

TEST_F(ObjectTest, SetThenGetWithResultsAndRisingProfileVersion) {
  Reply empty = service.GetObjects(player, player.EntityKey());
  ASSERT_TRUE(empty.Ok()) << empty.Body.dump();
  // The version counts from 0 for a new player and goes through 1, 2, 2 and 3 in this test:
  // created, updated, unchanged, deleted.
  EXPECT_EQ(empty.Data()["ProfileVersion"], 0);
  EXPECT_EQ(empty.Data()["Objects"], json::object());
  EXPECT_EQ(empty.Data()["Entity"]["Id"], player.EntityId);

  Reply created = service.SetObjects(player, player.EntityKey(), {Named("Settings", {{"Volume", 3}})});
  ASSERT_TRUE(created.Ok()) << created.Body.dump();
  EXPECT_EQ(created.Data()["ProfileVersion"], 1);
  EXPECT_EQ(created.Data()["SetResults"][0]["SetResult"], "Created");

  Reply updated = service.SetObjects(player, player.EntityKey(), {Named("Settings", {{"Volume", 4}})});
  EXPECT_EQ(updated.Data()["SetResults"][0]["SetResult"], "Updated");
  EXPECT_EQ(updated.Data()["ProfileVersion"], 2);

  // The same data again is no change: the result is `None` and the version stays at 2, so a client
  // repeating a save does not make other copies stale.
  Reply unchanged = service.SetObjects(player, player.EntityKey(), {Named("Settings", {{"Volume", 4}})});
  EXPECT_EQ(unchanged.Data()["SetResults"][0]["SetResult"], "None");
  EXPECT_EQ(unchanged.Data()["ProfileVersion"], 2);

  Reply read = service.GetObjects(player, player.EntityKey());
  EXPECT_EQ(read.Data()["ProfileVersion"], 2);
  EXPECT_EQ(read.Data()["Objects"]["Settings"]["ObjectName"], "Settings");
  EXPECT_EQ(read.Data()["Objects"]["Settings"]["DataObject"], json({{"Volume", 4}}));

  // The empty braces leave out the session ticket; this call is authorized by the entity token.
  Reply escaped = service.Post("/Object/GetObjects", {{"Entity", player.EntityKey()}, {"EscapeObject", true}}, {},
                               player.EntityToken);
  const json& object = escaped.Data()["Objects"]["Settings"];
  EXPECT_FALSE(object.contains("DataObject"));
  // In escaped form the data is a string holding JSON text, so it takes a second parse to compare
  // it.
  EXPECT_EQ(json::parse(object["EscapedDataObject"].get<std::string>()), json({{"Volume", 4}}));

  Reply deleted = service.SetObjects(player, player.EntityKey(),
                                     {{{"ObjectName", "Settings"}, {"DeleteObject", true}}});
  EXPECT_EQ(deleted.Data()["SetResults"][0]["SetResult"], "Deleted");
  // A delete is a change like any other and raises the version.
  EXPECT_EQ(deleted.Data()["ProfileVersion"], 3);
  EXPECT_EQ(service.GetObjects(player, player.EntityKey()).Data()["Objects"], json::object());
}

TEST_F(ObjectTest, ExpectedProfileVersionZeroMeansNoCheck) {
  // The last argument is the expected version. The second set passes 0 although the version is 1
  // by then, and still goes through.
  ASSERT_TRUE(service.SetObjects(player, player.EntityKey(), {Named("A", 1)}, 0).Ok());
  ASSERT_TRUE(service.SetObjects(player, player.EntityKey(), {Named("A", 2)}, 0).Ok());
  // Two sets have brought the version to 2, so this one matches and raises it to 3. The next set
  // expects 2 again and is refused, which leaves the value 3 in place.
  EXPECT_TRUE(service.SetObjects(player, player.EntityKey(), {Named("A", 3)}, 2).Ok());
  Reply stale = service.SetObjects(player, player.EntityKey(), {Named("A", 4)}, 2);
  EXPECT_EQ(stale.Error(), "EntityProfileVersionMismatch");
  EXPECT_EQ(service.GetObjects(player, player.EntityKey()).Data()["Objects"]["A"]["DataObject"], 3);
}

TEST_F(ObjectTest, InvalidSetsChangeNothing) {
  ASSERT_TRUE(service.SetObjects(player, player.EntityKey(), {Named("Keep", "original")}).Ok());
  // 310 * 1024 = 317440 characters, enough to be refused for its size alone.
  const json big = std::string(310 * 1024, 'x');
  struct Case {
    const char* Name;
    std::vector<json> Objects;
    std::string Error;
  } cases[] = {
      {"bad name after a good object", {Named("Keep", "changed"), Named("bad name!", 1)}, "InvalidParams"},
      {"empty name", {Named("Keep", "changed"), Named("", 1)}, "InvalidParams"},
      {"name too long", {Named(std::string(65, 'n'), 1)}, "InvalidParams"},
      {"object too large", {Named("Keep", "changed"), Named("Big", big)}, "DataLengthExceeded"},
      {"neither data nor delete", {Named("Keep", "changed"), {{"ObjectName", "X"}}}, "InvalidParams"},
      {"same name twice", {Named("Keep", "changed"), Named("Keep", "again")}, "InvalidParams"},
      {"a fourth object", {Named("Keep", "changed"), Named("B", 1), Named("C", 1), Named("D", 1)}, "OverLimit"},
      {"an object that is not a JSON object", {json::array({"Keep", 1})}, "InvalidParams"},
      {"deleting the player data", {Named("Keep", "changed"), {{"ObjectName", "InventoryData"}, {"DeleteObject", true}}},
       "NotAuthorized"},
  };
  // Where a case starts with a good change to `Keep`, a service that applied entries one by one
  // would leave "changed" behind before reaching the bad one. The cases run in a row on one
  // player, so a single read after the loop covers them together.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(service.SetObjects(player, player.EntityKey(), c.Objects).Error(), c.Error);
  }
  Reply read = service.GetObjects(player, player.EntityKey());
  EXPECT_EQ(read.Data()["Objects"].size(), 1u);
  EXPECT_EQ(read.Data()["Objects"]["Keep"]["DataObject"], "original");
  // Still the version of the first set: a refused set may not raise it, even when some of its
  // entries were good.
  EXPECT_EQ(read.Data()["ProfileVersion"], 1);
  // Names of every allowed character.
  EXPECT_TRUE(service.SetObjects(player, player.EntityKey(), {Named("a-Z_0.(1)", 1)}).Ok());
}

TEST_F(ObjectTest, EntityOfAnotherPlayerIsRefused) {
  TestPlayer other = service.LoginDevice("device-objects-other");
  ASSERT_TRUE(service.SetObjects(other, other.EntityKey(), {Named("Secret", "theirs")}).Ok());
  EXPECT_EQ(service.GetObjects(player, other.EntityKey()).Error(), "NotAuthorized");
  EXPECT_EQ(service.SetObjects(player, other.EntityKey(), {Named("Secret", "mine")}).Error(), "NotAuthorized");
  // The player's own id does not help when the type is wrong; that is reported as a bad type, not
  // as missing rights.
  EXPECT_EQ(service.GetObjects(player, {{"Id", player.EntityId}, {"Type", "title"}}).Error(), "InvalidEntityType");
  // The account id and the entity id are different things. The player's own PlayFabId under the
  // right type is refused like a stranger's id.
  EXPECT_EQ(service.GetObjects(player, {{"Id", player.PlayFabId}, {"Type", "title_player_account"}}).Error(),
            "NotAuthorized");
  EXPECT_EQ(service.Post("/Object/GetObjects", json::object(), {}, player.EntityToken).Error(), "InvalidParams");
  // Read with the owner's own login, to show that the refused write did not get through.
  EXPECT_EQ(service.GetObjects(other, other.EntityKey()).Data()["Objects"]["Secret"]["DataObject"], "theirs");
}

TEST_F(ObjectTest, FirstPlayerDataSaveIsSeededWithTheTitleDefaults) {
  EXPECT_TRUE(service.Inventory(player).is_null()) << "a new player has no data object until the first save";
  // The game's first save of a new player: its local defaults, and a client trying to add items.
  json save = {{"Decks", {{{"CardIds", {"HomingShot", "Missile", "SpawnTurret"}}}}},
               {"CurrentDeck", 0},
               {"OwnedCardIds", {"HomingShot", "Missile", "SpawnTurret"}},
               {"NewCardIds", {"SpawnTurret", "Missile"}},
               {"OwnedShipIds", {"BaseShip", "LaserShip"}},
               {"NewShipIds", {"LaserShip"}},
               {"SelectedShip", "LaserShip"},
               {"PendingCredits", 99999},
               {"UnopenedLootBoxes", 9},
               {"Extra", true}};
  ASSERT_TRUE(service.SetObjects(player, player.EntityKey(), {Named("InventoryData", save)}).Ok());
  json stored = service.Inventory(player);
  // The list is the title's defaults, not the one sent: SpawnTurret is not added, and the defaults
  // missing from the save are there.
  EXPECT_EQ(stored["OwnedCardIds"],
            json({"HomingShot", "IncreaseFireRate", "RestoreShield", "Missile", "DeflectBullet", "TeleportShip"}));
  EXPECT_EQ(stored["OwnedShipIds"], json({"BaseShip"}));
  // The deck itself is the client's choice, but cards the player does not own are taken out. Of
  // the three sent, SpawnTurret goes and the other two stay in their order.
  EXPECT_EQ(stored["Decks"], json({{{"CardIds", {"HomingShot", "Missile"}}}}));
  EXPECT_EQ(stored["NewCardIds"], json({"Missile"}));
  EXPECT_EQ(stored["NewShipIds"], json::array());
  // LaserShip is not owned, so the choice falls back to the default ship instead of failing the
  // whole save.
  EXPECT_EQ(stored["SelectedShip"], "BaseShip");
  EXPECT_EQ(stored["PendingCredits"], 0);
  EXPECT_EQ(stored["UnopenedLootBoxes"], 0);
  EXPECT_EQ(stored["CurrentDeck"], 0);
  // Members the service does not know are dropped without an error.
  EXPECT_FALSE(stored.contains("Extra"));
  // The balance is kept apart from the inventory object, and the first save does not touch it.
  EXPECT_EQ(service.Balance(player), 500);
}

TEST_F(ObjectTest, StaleClientSaveKeepsTheServiceEconomy) {
  json stale = service.Inventory(player);
  ASSERT_TRUE(service.SetObjects(player, player.EntityKey(),
                                 {Named("InventoryData", {{"Decks", {{{"CardIds", {"HomingShot"}}}}}})})
                  .Ok());
  // The copy that goes stale: it is taken before the service changes anything, so it still has no
  // pending credits and no LaserShip.
  stale = service.Inventory(player);
  service.Function(player, "awardCredits", {{"Entity", player.EntityKey()}, {"NumCredits", 600}});
  // Moves the 600 awarded credits on top of the starting 500, so that 1100 are there to buy the
  // ship. The 300 awarded after the purchase stay unclaimed on purpose.
  service.Function(player, "claimCredits", {{"Entity", player.EntityKey()}});
  json unlocked = service.Function(player, "unlockShip", {{"Entity", player.EntityKey()}, {"ShipId", "LaserShip"}});
  ASSERT_EQ(unlocked["NewShipId"], "LaserShip") << unlocked.dump();
  service.Function(player, "awardCredits", {{"Entity", player.EntityKey()}, {"NumCredits", 300}});

  // The client still holds its old copy and saves a deck change and a ship choice from it.
  stale["Decks"] = {{{"CardIds", {"Missile", "RestoreShield"}}}};
  // The stale copy does not list this ship as owned. The choice is accepted all the same, because
  // ownership is judged by the service's record.
  stale["SelectedShip"] = "LaserShip";
  stale["NewShipIds"] = json::array();
  Reply saved = service.SetObjects(player, player.EntityKey(), {Named("InventoryData", stale)});
  ASSERT_TRUE(saved.Ok()) << saved.Body.dump();
  json stored = service.Inventory(player);
  // The stale copy said 0. Taking it over would have wiped out the 300 credits awarded in the
  // meantime.
  EXPECT_EQ(stored["PendingCredits"], 300);
  EXPECT_EQ(stored["OwnedShipIds"], json({"BaseShip", "LaserShip"}));
  EXPECT_EQ(stored["SelectedShip"], "LaserShip");
  // Buying the ship had marked it as new. Clearing that mark is up to the client, so the empty
  // list is taken over.
  EXPECT_EQ(stored["NewShipIds"], json::array());
  EXPECT_EQ(stored["Decks"], json({{{"CardIds", {"Missile", "RestoreShield"}}}}));

  struct Case {
    const char* Name;
    json Data;
  } malformed[] = {
      {"Decks not an array", {{"Decks", "all"}}},
      {"card id not a string", {{"Decks", {{{"CardIds", {1}}}}}}},
      {"SelectedShip not a string", {{"SelectedShip", 3}}},
      {"CurrentDeck not a number", {{"CurrentDeck", "first"}}},
      {"not an object", json::array()},
  };
  // Data of the wrong type is refused outright, unlike unowned cards or ships, which are filtered
  // out above. The error details must also carry an `Objects` list.
  for (const auto& c : malformed) {
    SCOPED_TRACE(c.Name);
    Reply reply = service.SetObjects(player, player.EntityKey(), {Named("InventoryData", c.Data)});
    EXPECT_EQ(reply.Error(), "InvalidParams");
    EXPECT_TRUE(reply.Body["errorDetails"]["Objects"].is_array());
  }
  // Compares the whole record, so a refused save that changed any member would show up here.
  EXPECT_EQ(service.Inventory(player), stored);
}

}  // namespace
}  // namespace deckstar::service::test
