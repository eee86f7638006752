#pragma once

#include <nlohmann/json.hpp>

#include "api/ApiExchange.h"
#include "api/LoginResponder.h"
#include "api/RequestBody.h"
#include "api/ServiceContext.h"

namespace deckstar::service {

// The /Client operations about accounts: the three logins, linking a user name and password,
// display name and contact address, and the currency read.
class AccountOperations {
 public:
  explicit AccountOperations(const ServiceContext& context) : context(context), responder(context) {}

  nlohmann::json LoginWithAndroidDeviceID(const RequestBody& request) const;
  nlohmann::json LoginWithPlayFab(const RequestBody& request) const;
  nlohmann::json LoginWithEmailAddress(const RequestBody& request) const;
  nlohmann::json AddUsernamePassword(const Caller& caller, const RequestBody& request) const;
  nlohmann::json UpdateUserTitleDisplayName(const Caller& caller, const RequestBody& request) const;
  nlohmann::json AddOrUpdateContactEmail(const Caller& caller, const RequestBody& request) const;
  nlohmann::json GetUserInventory(const Caller& caller, const RequestBody& request) const;

 private:
  // Logs in an existing player after the password has been checked.
  nlohmann::json LoginExisting(const std::string& playerId, const RequestBody& request) const;

  const ServiceContext& context;
  LoginResponder responder;
};

}  // namespace deckstar::service
