// The six economy functions, their results, refusals and the caller-only rule.
#include <gtest/gtest.h>

#include <set>

#include "ServiceHarness.h"

namespace deckstar::service::test {
namespace {

// Two cards left to win and small prices keep the cases short.
const char* const SmallTitle = R"({
  "TitleId": "DECK1",
  "TitleData": {"AbilityUnlockCost": "100", "InitialShipUnlockCost": "300", "LootBoxCost": "200",
                "ShipVariantCost": "50", "Motd": "hello"},
  "Cards": ["HomingShot", "IncreaseFireRate", "RestoreShield", "Missile", "DeflectBullet", "TeleportShip", "SpawnTurret"],
  "Ships": ["BaseShip", "LaserShip"],
  "Defaults": {"StartingCredits": 500,
               "OwnedCardIds": ["HomingShot", "IncreaseFireRate", "RestoreShield", "Missile", "DeflectBullet"],
               "Decks": [{"CardIds": ["HomingShot", "IncreaseFireRate", "RestoreShield", "Missile", "DeflectBullet"]}],
               "OwnedShipIds": ["BaseShip"], "SelectedShip": "BaseShip"}
})";

// Replaces the title configuration for this file's tests. The amounts they expect follow from it:
// 500 credits to start with, 200 for a box, 100 for a card, 300 for a ship, and five of the seven
// cards already owned.
ServiceOptions SmallTitleOptions() {
  ServiceOptions options;
  options.ConfigJson = SmallTitle;
  return options;
}

// Calls the economy functions as one player and offers two ways to look at the outcome:
// `service.Function` hands back the function's result, while ScriptError reduces a failed call to
// a short name. Failures come in three forms that the tests keep apart: an error of the request
// itself, a script `Error` beside the result, and an `error` member within the result for a
// refused unlock.
class ServerFunctionTest : public ::testing::Test {
 protected:
  json Entity() const { return {{"Entity", player.EntityKey()}}; }
  // Takes the argument by value, so adding the entity leaves the caller's object as it was.
  json WithEntity(json argument) const {
    argument["Entity"] = player.EntityKey();
    return argument;
  }
  // Names the way a call failed. A failure of the request itself gets the prefix "envelope:", so
  // it cannot be mistaken for a script error of the same name, and a call that went through gives
  // "no error". A refused unlock would count as "no error" too, since its refusal lies inside the
  // result.
  std::string ScriptError(const std::string& function, const json& parameter) const {
    Reply reply = service.Execute(player, function, parameter);
    if (!reply.Ok()) return "envelope:" + reply.Error();
    if (!reply.Data().contains("Error")) return "no error";
    // A script that failed must not hand out a result beside its error.
    EXPECT_FALSE(reply.Data().contains("FunctionResult"));
    return reply.Data()["Error"]["Error"];
  }
  void Award(int credits) { service.Function(player, "awardCredits", WithEntity({{"NumCredits", credits}})); }

  ServiceHarness service{SmallTitleOptions()};
  // Has to stay below `service`: members are initialized in the order of their declaration, and
  // this one logs in through the harness.
  TestPlayer player = service.LoginDevice("device-economy");
};

TEST_F(ServerFunctionTest, AwardThenClaimMovesPendingCreditsToTheBalance) {
  Reply reply = service.Execute(player, "awardCredits", WithEntity({{"NumCredits", 250}}));
  ASSERT_TRUE(reply.Ok());
  const json& data = reply.Data();
  EXPECT_EQ(data["FunctionName"], "awardCredits");
  EXPECT_TRUE(data["Logs"].is_array());
  EXPECT_TRUE(data["ExecutionTimeSeconds"].is_number());
  // The reply to an award shows the balance, still 500, and not the 250 credits now pending.
  EXPECT_EQ(data["FunctionResult"], json({{"VirtualCurrency", {{"CR", 500}}}}));
  Award(50);
  EXPECT_EQ(service.Inventory(player)["PendingCredits"], 300);
  EXPECT_EQ(service.Balance(player), 500);

  // 250 + 50 pending credits join the 500, which makes 800.
  EXPECT_EQ(service.Function(player, "claimCredits", Entity()), json({{"VirtualCurrency", {{"CR", 800}}}}));
  EXPECT_EQ(service.Inventory(player)["PendingCredits"], 0);
  EXPECT_EQ(service.Balance(player), 800);
  // Claiming with nothing pending is no error and leaves the balance at 800.
  EXPECT_EQ(service.Function(player, "claimCredits", Entity())["VirtualCurrency"]["CR"], 800);
}

TEST_F(ServerFunctionTest, AwardRefusesAmountsThatAreNotPositiveWholeNumbers) {
  // The last amount is 2147483648, one above the largest int32. The text "100" is refused as well:
  // it is not converted to a number.
  for (const json& amount : {json(0), json(-5), json("100"), json(1.5), json(nullptr), json(2147483648LL)}) {
    SCOPED_TRACE(amount.dump());
    EXPECT_EQ(ScriptError("awardCredits", WithEntity({{"NumCredits", amount}})), "JavascriptException");
  }
  // The largest int32 is accepted as a single award. One more credit would take the pending sum
  // past the limit, so it is refused and the sum stays as it was.
  Award(2147483647);
  EXPECT_EQ(ScriptError("awardCredits", WithEntity({{"NumCredits", 1}})), "JavascriptException")
      << "pending credits stay within int32";
  EXPECT_EQ(service.Inventory(player)["PendingCredits"], 2147483647);
}

TEST_F(ServerFunctionTest, PurchaseAndOpenLootBoxes) {
  // The box functions take the entity key itself as their parameter, while the other four expect
  // it under `Entity`.
  json bought = service.Function(player, "purchaseLootBox", player.EntityKey());
  EXPECT_EQ(bought["UnopenedLootBoxes"], 1);
  EXPECT_EQ(bought["OwnedCardIds"].size(), 5u) << "the result is the player data object itself";
  EXPECT_EQ(service.Balance(player), 300);
  service.Function(player, "purchaseLootBox", player.EntityKey());
  EXPECT_EQ(service.Balance(player), 100);
  // Two boxes for the two cards left to win: a third is refused even with credits to pay.
  Award(1000);
  service.Function(player, "claimCredits", Entity());
  // The balance is 100 + 1000 = 1100, so money is not the reason here: the two unopened boxes
  // already stand for the two cards left.
  EXPECT_EQ(ScriptError("purchaseLootBox", player.EntityKey()), "JavascriptException");
  EXPECT_EQ(service.Balance(player), 1100);

  // A set, because the test does not depend on which of the two cards comes first. A card won
  // twice would leave it one short.
  std::set<std::string> won;
  for (int i = 0; i < 2; ++i) {
    json opened = service.Function(player, "openLootBox", player.EntityKey());
    ASSERT_TRUE(opened.contains("NewCardId")) << opened.dump();
    won.insert(opened["NewCardId"].get<std::string>());
    // One box is left after the first opening and none after the second.
    EXPECT_EQ(opened["InventoryData"]["UnopenedLootBoxes"], 1 - i);
  }
  EXPECT_EQ(won, std::set<std::string>({"TeleportShip", "SpawnTurret"}));
  json stored = service.Inventory(player);
  // Five cards to start with and two won: the player now owns the whole title.
  EXPECT_EQ(stored["OwnedCardIds"].size(), 7u);
  EXPECT_EQ(stored["UnopenedLootBoxes"], 0);
  EXPECT_EQ(ScriptError("openLootBox", player.EntityKey()), "JavascriptException") << "no box held";
  EXPECT_EQ(ScriptError("purchaseLootBox", player.EntityKey()), "JavascriptException") << "no card left";
}

TEST_F(ServerFunctionTest, PurchaseNeedsTheFullPrice) {
  service.Function(player, "purchaseLootBox", player.EntityKey());
  service.Function(player, "purchaseLootBox", player.EntityKey());
  service.Function(player, "openLootBox", player.EntityKey());
  // 100 left, a box costs 200.
  EXPECT_EQ(service.Balance(player), 100);
  service.Function(player, "openLootBox", player.EntityKey());
  EXPECT_EQ(ScriptError("purchaseLootBox", player.EntityKey()), "JavascriptException");
  // A refused purchase takes nothing from the balance.
  EXPECT_EQ(service.Balance(player), 100);
}

TEST_F(ServerFunctionTest, OpeningWithNoCardLeftRefundsTheBox) {
  service.Function(player, "purchaseLootBox", player.EntityKey());  // balance 300
  service.Function(player, "unlockAbility", WithEntity({{"AbilityId", "TeleportShip"}}));  // 200
  // Both missing cards are now bought directly, so the box paid for earlier has nothing left to
  // give.
  service.Function(player, "unlockAbility", WithEntity({{"AbilityId", "SpawnTurret"}}));   // 100
  json opened = service.Function(player, "openLootBox", player.EntityKey());
  EXPECT_FALSE(opened.contains("NewCardId"));
  // The box is used up although it held no card, and its price of 200 goes back on top of the
  // remaining 100.
  EXPECT_EQ(opened["InventoryData"]["UnopenedLootBoxes"], 0);
  EXPECT_EQ(service.Balance(player), 300);
}

TEST_F(ServerFunctionTest, UnlocksChargeTheTitlePriceAndReportTheNewItem) {
  json card = service.Function(player, "unlockAbility", WithEntity({{"AbilityId", "TeleportShip"}}));
  EXPECT_EQ(card["NewCardId"], "TeleportShip");
  EXPECT_TRUE(card["ProfileVersion"].is_number_integer());
  // The version in the reply must be the one a read gives right after it, so that a client can go
  // on from the reply without fetching its objects again.
  EXPECT_EQ(card["ProfileVersion"], service.GetObjects(player, player.EntityKey()).Data()["ProfileVersion"]);
  // Searches the list instead of comparing it whole, so the position of the new card does not
  // matter.
  EXPECT_NE(std::find(card["InventoryData"]["OwnedCardIds"].begin(), card["InventoryData"]["OwnedCardIds"].end(),
                      "TeleportShip"),
            card["InventoryData"]["OwnedCardIds"].end());
  EXPECT_EQ(service.Balance(player), 400);

  json ship = service.Function(player, "unlockShip", WithEntity({{"ShipId", "LaserShip"}}));
  EXPECT_EQ(ship["NewShipId"], "LaserShip");
  EXPECT_EQ(ship["InventoryData"]["OwnedShipIds"], json({"BaseShip", "LaserShip"}));
  // The new ship is also listed as new until a save from the client clears it.
  EXPECT_EQ(ship["InventoryData"]["NewShipIds"], json({"LaserShip"}));
  // 500 - 100 for the card - 300 for the ship.
  EXPECT_EQ(service.Balance(player), 100);
}

TEST_F(ServerFunctionTest, UnlockRefusalsComeAsAnErrorMemberAndChangeNothing) {
  struct Case {
    const char* Name;
    std::string Function;
    json Argument;
  } cases[] = {
      {"unknown card", "unlockAbility", {{"AbilityId", "NoSuchCard"}}},
      {"card already owned", "unlockAbility", {{"AbilityId", "Missile"}}},
      {"ship id given as a card", "unlockAbility", {{"AbilityId", "LaserShip"}}},
      {"unknown ship", "unlockShip", {{"ShipId", "NoSuchShip"}}},
      {"ship already owned", "unlockShip", {{"ShipId", "BaseShip"}}},
  };
  // These calls are well formed, so the script itself succeeds and the refusal is part of its
  // result. A malformed call ends in a script error instead, as the next test shows.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    json result = service.Function(player, c.Function, WithEntity(c.Argument));
    EXPECT_TRUE(result["error"].is_string()) << result.dump();
    // A refusal carries no player data, so a client cannot take it for an update.
    EXPECT_FALSE(result.contains("InventoryData"));
  }
  // Too few credits: two boxes leave 100, a ship costs 300 and a card 100.
  service.Function(player, "purchaseLootBox", player.EntityKey());
  service.Function(player, "purchaseLootBox", player.EntityKey());
  EXPECT_TRUE(service.Function(player, "unlockShip", WithEntity({{"ShipId", "LaserShip"}}))["error"].is_string());
  EXPECT_EQ(service.Function(player, "unlockAbility", WithEntity({{"AbilityId", "TeleportShip"}}))["NewCardId"],
            "TeleportShip")
      << "the exact price is enough";
  // The card before took the last 100 credits, so this one fails on a balance of 0.
  EXPECT_TRUE(service.Function(player, "unlockAbility", WithEntity({{"AbilityId", "SpawnTurret"}}))["error"].is_string());
  EXPECT_EQ(service.Balance(player), 0);
}

TEST_F(ServerFunctionTest, UnknownAndFailingFunctionsAnswerTheScriptErrorForm) {
  // An unknown name has its own error; the other script failures here share the general one.
  EXPECT_EQ(ScriptError("deleteEveryone", Entity()), "CloudScriptNotFound");
  EXPECT_EQ(ScriptError("awardCredits", json()), "JavascriptException") << "no parameter";
  EXPECT_EQ(ScriptError("unlockAbility", Entity()), "JavascriptException") << "no AbilityId";
  EXPECT_EQ(ScriptError("purchaseLootBox", "a text"), "JavascriptException");
  EXPECT_EQ(ScriptError("openLootBox", player.EntityKey()), "JavascriptException") << "no box held";
  // Without a function name there is no script to run, so the request itself is refused, not
  // answered with a script error.
  EXPECT_EQ(service.Post("/Client/ExecuteCloudScript", json::object(), player.Ticket).Error(), "InvalidParams");
  EXPECT_EQ(service.Balance(player), 500);
}

TEST_F(ServerFunctionTest, EveryFunctionRefusesAnotherPlayersEntity) {
  TestPlayer victim = service.LoginDevice("device-victim");
  // Gives the victim 700 pending credits, so that a claim that wrongly went through would change
  // both the inventory and the balance.
  service.Function(victim, "awardCredits", {{"Entity", victim.EntityKey()}, {"NumCredits", 700}});
  json before = service.Inventory(victim);
  json theirs = {{"Entity", victim.EntityKey()}};
  // The caller's own id under another entity type has to be refused just like a stranger's.
  json mistyped = {{"Id", player.EntityId}, {"Type", "master_player_account"}};
  struct Case {
    std::string Function;
    json Parameter;
  } cases[] = {
      {"awardCredits", {{"Entity", victim.EntityKey()}, {"NumCredits", 5}}},
      {"claimCredits", theirs},
      {"purchaseLootBox", victim.EntityKey()},
      {"openLootBox", victim.EntityKey()},
      {"unlockAbility", {{"Entity", victim.EntityKey()}, {"AbilityId", "TeleportShip"}}},
      {"unlockShip", {{"Entity", victim.EntityKey()}, {"ShipId", "LaserShip"}}},
      {"claimCredits", {{"Entity", mistyped}}},
      {"purchaseLootBox", mistyped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Function + " " + c.Parameter.dump());
    Reply reply = service.Execute(player, c.Function, c.Parameter);
    // The refusal comes on the envelope with status 403, not as a script error within a successful
    // reply.
    EXPECT_EQ(reply.Error(), "NotAuthorized");
    EXPECT_EQ(reply.Status, 403);
  }
  EXPECT_EQ(service.Inventory(victim), before);
  EXPECT_EQ(service.Balance(victim), 500);
  // The caller must not have paid for the refused purchases and unlocks either.
  EXPECT_EQ(service.Balance(player), 500);
}

TEST_F(ServerFunctionTest, LoginHandsOutTheConfiguredTitleData) {
  // Logs in again on the fixture's device, this time asking for the title data. Prices arrive as
  // the strings written in the configuration, hence "200" in quotes below.
  TestPlayer again = service.LoginDevice("device-economy", {{"GetTitleData", true}});
  EXPECT_EQ(again.Login["InfoResultPayload"]["TitleData"]["Motd"], "hello");
  EXPECT_EQ(again.Login["InfoResultPayload"]["TitleData"]["LootBoxCost"], "200");
}

}  // namespace
}  // namespace deckstar::service::test
