#pragma once

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "api/ApiExchange.h"
#include "api/RequestBody.h"
#include "api/ServiceContext.h"
#include "economy/PlayerEconomy.h"

namespace deckstar::service {

// The six economy functions run by ExecuteCloudScript. Each runs in one write transaction on the
// calling player only; the parameter is untrusted, and an entity in it must be the caller's own.
class ServerFunctions {
 public:
  explicit ServerFunctions(const ServiceContext& context);

  // The whole ExecuteCloudScript result `data`.
  nlohmann::json Execute(const Caller& caller, const RequestBody& request) const;

 private:
  using Function = std::function<nlohmann::json(const Caller&, PlayerEconomy&, const nlohmann::json&)>;

  nlohmann::json AwardCredits(const Caller& caller, PlayerEconomy& economy, const nlohmann::json& parameter) const;
  nlohmann::json ClaimCredits(const Caller& caller, PlayerEconomy& economy, const nlohmann::json& parameter) const;
  nlohmann::json PurchaseLootBox(const Caller& caller, PlayerEconomy& economy, const nlohmann::json& parameter) const;
  nlohmann::json OpenLootBox(const Caller& caller, PlayerEconomy& economy, const nlohmann::json& parameter) const;
  nlohmann::json UnlockAbility(const Caller& caller, PlayerEconomy& economy, const nlohmann::json& parameter) const;
  nlohmann::json UnlockShip(const Caller& caller, PlayerEconomy& economy, const nlohmann::json& parameter) const;

  // Runs a function in its transaction; commits only when it returns a result that changed state.
  nlohmann::json Run(const Function& function, const Caller& caller, const nlohmann::json& parameter) const;

  const ServiceContext& context;
  std::map<std::string, Function> functions;
};

}  // namespace deckstar::service
