/*
 * Runs a named economy function for the calling player and wraps its outcome in one result object.
 * Execute looks the name up, and Run opens the transaction, loads the player's economy, calls the
 * function and commits. Each function first checks the entity in its parameter, then tests its
 * conditions, changes the record and balance in memory, and calls Save before it builds its
 * answer. Failures take three ways out: a ScriptFailure becomes an Error member, a ServiceError
 * passes through to the caller, and a Refusal is an ordinary result with an "error" text.
 */
#include "economy/ServerFunctions.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "auth/SecureRandom.h"
#include "core/ServiceError.h"
#include "economy/ScriptFailure.h"
#include "store/Transaction.h"

namespace deckstar::service {

namespace {

using nlohmann::json;

// An entity key in a parameter must name the caller's own entity; anything else is refused
// outright rather than answered as a script error, since it is an attempt on another player.
void RequireCallerEntity(const Caller& caller, const json& entity) {
  if (!entity.is_object()) throw ScriptFailure("The parameter must carry the player's entity key");
  auto id = entity.find("Id");
  auto type = entity.find("Type");
  if (id == entity.end() || !id->is_string() || type == entity.end() || !type->is_string()) {
    throw ScriptFailure("The entity key needs the members Id and Type");
  }
  if (id->get<std::string>() != caller.EntityId || type->get<std::string>() != "title_player_account") {
    throw ServiceError(ErrorCode::NotAuthorized, "A server function may act only on the calling player's entity");
  }
}

// For functions whose argument wraps the key in an Entity member beside other values. The two loot
// box functions take the key itself as the whole parameter and call RequireCallerEntity directly.
void RequireArgumentEntity(const Caller& caller, const json& parameter) {
  if (!parameter.is_object() || !parameter.contains("Entity")) {
    throw ScriptFailure("The argument must carry the player's Entity");
  }
  RequireCallerEntity(caller, parameter["Entity"]);
}

std::string TextArgument(const json& parameter, const char* name) {
  auto it = parameter.find(name);
  if (it == parameter.end() || !it->is_string()) throw ScriptFailure(std::string("The argument needs the text ") + name);
  return it->get<std::string>();
}

void AddOnce(std::vector<std::string>& list, const std::string& id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

// Unlike a throw, this reaches the client as FunctionResult and lets the transaction commit, so it
// must be returned before anything is changed.
json Refusal(const std::string& text) { return {{"error", text}}; }

json CurrencyResult(const PlayerEconomy& economy) { return {{"VirtualCurrency", {{"CR", economy.Credits()}}}}; }

}  // namespace

ServerFunctions::ServerFunctions(const ServiceContext& context) : context(context) {
  using namespace std::placeholders;
  // The bound functions hold this object's address, so it has to stay where it was built for as
  // long as they may be called.
  functions["awardCredits"] = std::bind(&ServerFunctions::AwardCredits, this, _1, _2, _3);
  functions["claimCredits"] = std::bind(&ServerFunctions::ClaimCredits, this, _1, _2, _3);
  functions["purchaseLootBox"] = std::bind(&ServerFunctions::PurchaseLootBox, this, _1, _2, _3);
  functions["openLootBox"] = std::bind(&ServerFunctions::OpenLootBox, this, _1, _2, _3);
  functions["unlockAbility"] = std::bind(&ServerFunctions::UnlockAbility, this, _1, _2, _3);
  functions["unlockShip"] = std::bind(&ServerFunctions::UnlockShip, this, _1, _2, _3);
}

json ServerFunctions::Execute(const Caller& caller, const RequestBody& request) const {
  std::string name = request.String("FunctionName");
  const json* found = request.Find("FunctionParameter");
  // A call without a parameter passes null, which the entity checks then turn down as a script
  // failure.
  json parameter = found ? *found : json(nullptr);
  auto started = std::chrono::steady_clock::now();

  json data = {{"FunctionName", name}, {"Revision", 1}, {"Logs", json::array()}, {"APIRequestsIssued", 0},
               {"HttpRequestsIssued", 0}};
  // Reports the failure twice, as the Error member and as a log entry; the result is still
  // returned normally.
  auto fail = [&](const char* kind, const std::string& message) {
    data["Error"] = {{"Error", kind}, {"Message", message}, {"StackTrace", ""}};
    data["Logs"].push_back({{"Level", "Error"}, {"Message", message}, {"Data", nullptr}});
  };
  auto function = functions.find(name);
  if (function == functions.end()) {
    fail("CloudScriptNotFound", "No function named " + name + " was found to execute");
  } else {
    try {
      // The right side is evaluated first, so when Run throws, no FunctionResult member is left
      // behind in the data.
      data["FunctionResult"] = Run(function->second, caller, parameter);
    } catch (const ScriptFailure& e) {
      // Must stand before the std::exception handler, which would catch a ScriptFailure too and
      // put "Internal error: " in front of its message.
      fail("JavascriptException", e.what());
    } catch (const ServiceError&) {
      throw;  // refusals of another player's entity and a busy database stay service errors
    } catch (const std::exception& e) {
      fail("JavascriptException", std::string("Internal error: ") + e.what());
    }
  }
  data["ExecutionTimeSeconds"] =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return data;
}

// The order of the locals matters. The economy is loaded after the transaction begins, so that the
// balance read and the balance written belong to the same transaction, and on the way out the
// transaction ends before the lease on its connection does. A function that throws never reaches
// Commit.
json ServerFunctions::Run(const Function& function, const Caller& caller, const json& parameter) const {
  auto lease = context.Store.Acquire();
  Transaction transaction(*lease);
  PlayerEconomy economy(*lease, context.Config, caller.PlayerId);
  json result = function(caller, economy, parameter);
  transaction.Commit();
  return result;
}

// Adds to the pending credits only; the balance in the answer stays as it was until claimCredits
// moves them over.
json ServerFunctions::AwardCredits(const Caller& caller, PlayerEconomy& economy, const json& parameter) const {
  RequireArgumentEntity(caller, parameter);
  auto amount = parameter.find("NumCredits");
  if (amount == parameter.end() || !amount->is_number_integer()) {
    throw ScriptFailure("NumCredits must be a whole number");
  }
  // Large unsigned values are caught before the conversion to int64_t, where one above its range
  // could turn negative. 3000000000 is mapped to 0 and so fails the range check below.
  bool tooLarge = amount->is_number_unsigned() && amount->get<uint64_t>() > static_cast<uint64_t>(INT32_MAX);
  int64_t credits = tooLarge ? 0 : amount->get<int64_t>();
  if (credits <= 0 || credits > INT32_MAX) throw ScriptFailure("NumCredits must be between 1 and 2147483647");
  InventoryRecord& record = economy.Record();
  // The sum is made in 64 bits: 2147483000 pending plus 1000 gives 2147484000, which is over the
  // limit and throws.
  if (record.PendingCredits + credits > std::numeric_limits<int32_t>::max()) {
    throw ScriptFailure("The pending credits would overflow");
  }
  // A negative stored amount counts as 0, so -50 pending plus an award of 20 gives 20.
  record.PendingCredits = static_cast<int32_t>(std::max<int64_t>(record.PendingCredits, 0) + credits);
  economy.Save();
  return CurrencyResult(economy);
}

json ServerFunctions::ClaimCredits(const Caller& caller, PlayerEconomy& economy, const json& parameter) const {
  RequireArgumentEntity(caller, parameter);
  InventoryRecord& record = economy.Record();
  // With nothing pending, the answer is just the current balance and nothing is written, so a
  // repeated claim pays out once. If the balance would overflow, AddCredits throws and the pending
  // credits stay stored.
  if (record.PendingCredits > 0) {
    economy.AddCredits(record.PendingCredits);
    record.PendingCredits = 0;
    economy.Save();
  }
  return CurrencyResult(economy);
}

json ServerFunctions::PurchaseLootBox(const Caller& caller, PlayerEconomy& economy, const json& parameter) const {
  RequireCallerEntity(caller, parameter);
  InventoryRecord& record = economy.Record();
  int32_t price = context.Config.Price(TitleConfig::LootBoxCostKey);
  // With three cards left, a third box may be bought but not a fourth; with none left, 0 >= 0
  // refuses every purchase. A negative count is raised to 0 first, as the cast would make it a
  // huge number.
  if (static_cast<size_t>(std::max(record.UnopenedLootBoxes, 0)) >= economy.CardsLeftToWin().size()) {
    throw ScriptFailure("The player already holds a loot box for every card left to win");
  }
  if (economy.Credits() < price) throw ScriptFailure("Not enough credits for a loot box");
  economy.AddCredits(-price);
  record.UnopenedLootBoxes = std::max(record.UnopenedLootBoxes, 0) + 1;
  economy.Save();
  return record.ToJson();
}

json ServerFunctions::OpenLootBox(const Caller& caller, PlayerEconomy& economy, const json& parameter) const {
  RequireCallerEntity(caller, parameter);
  InventoryRecord& record = economy.Record();
  if (record.UnopenedLootBoxes <= 0) throw ScriptFailure("The player holds no unopened loot box");
  record.UnopenedLootBoxes -= 1;
  auto left = economy.CardsLeftToWin();
  json result;
  // Possible although purchases are capped: a player with two cards left and two boxes can buy one
  // card through unlockAbility, and the second box then finds nothing.
  if (left.empty()) {
    // Nothing left to win: the box is used up and its price goes back to the balance.
    economy.AddCredits(context.Config.Price(TitleConfig::LootBoxCostKey));
    economy.Save();
    result = {{"InventoryData", record.ToJson()}};
  } else {
    // The reference points into the local list, so it stays valid while the record's own lists
    // grow. The list holds at least one card here.
    const std::string& card = left[SecureRandom::Below(static_cast<uint32_t>(left.size()))];
    AddOnce(record.OwnedCardIds, card);
    AddOnce(record.NewCardIds, card);
    economy.Save();
    result = {{"InventoryData", record.ToJson()}, {"NewCardId", card}};
  }
  return result;
}

// The ability id is a card id of the catalogue. An unknown card, one already owned or too low a
// balance is a Refusal, while a missing AbilityId is a ScriptFailure.
json ServerFunctions::UnlockAbility(const Caller& caller, PlayerEconomy& economy, const json& parameter) const {
  RequireArgumentEntity(caller, parameter);
  std::string id = TextArgument(parameter, "AbilityId");
  InventoryRecord& record = economy.Record();
  int32_t price = context.Config.Price(TitleConfig::AbilityUnlockCostKey);
  if (!context.Config.IsCard(id)) return Refusal("Unknown card " + id);
  if (record.OwnsCard(id)) return Refusal("Card " + id + " is already owned");
  if (economy.Credits() < price) return Refusal("Not enough credits to unlock " + id);
  economy.AddCredits(-price);
  AddOnce(record.OwnedCardIds, id);
  AddOnce(record.NewCardIds, id);
  // Save comes before the answer because it yields the new profile version that the client is
  // given.
  int64_t version = economy.Save();
  return {{"InventoryData", record.ToJson()}, {"NewCardId", id}, {"ProfileVersion", version}};
}

// Follows the same steps as UnlockAbility, with the ship catalogue, the ship lists and the initial
// ship price.
json ServerFunctions::UnlockShip(const Caller& caller, PlayerEconomy& economy, const json& parameter) const {
  RequireArgumentEntity(caller, parameter);
  std::string id = TextArgument(parameter, "ShipId");
  InventoryRecord& record = economy.Record();
  int32_t price = context.Config.Price(TitleConfig::InitialShipUnlockCostKey);
  if (!context.Config.IsShip(id)) return Refusal("Unknown ship " + id);
  if (record.OwnsShip(id)) return Refusal("Ship " + id + " is already owned");
  if (economy.Credits() < price) return Refusal("Not enough credits to unlock " + id);
  economy.AddCredits(-price);
  AddOnce(record.OwnedShipIds, id);
  AddOnce(record.NewShipIds, id);
  int64_t version = economy.Save();
  return {{"InventoryData", record.ToJson()}, {"NewShipId", id}, {"ProfileVersion", version}};
}

}  // namespace deckstar::service
