#pragma once

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "api/AccountOperations.h"
#include "api/ApiExchange.h"
#include "api/ObjectOperations.h"
#include "core/ErrorCode.h"
#include "api/ServiceContext.h"
#include "economy/ServerFunctions.h"

namespace deckstar::service {

// Routes a call to its operation: checks the content type, parses the body, checks the title id,
// resolves the caller from the ticket or token, and wraps the answer (or any failure) in the wire
// envelopes. Safe to call from many threads at once; never throws.
class ServiceApi {
 public:
  explicit ServiceApi(const ServiceContext& context);

  ApiResponse Handle(const ApiRequest& request) const;
  // The error envelope for failures found before routing (an oversized body, a wrong method).
  static ApiResponse ErrorResponse(ErrorCode code, const std::string& message, int httpStatus = 0);

 private:
  enum class Auth { None, SessionTicket, EntityToken };
  struct Route {
    Auth Authentication;
    std::function<nlohmann::json(const Caller&, const RequestBody&)> Operation;
  };

  ApiResponse Dispatch(const ApiRequest& request) const;
  Caller Authenticate(Auth kind, const ApiRequest& request) const;

  const ServiceContext& context;
  AccountOperations accounts;
  ObjectOperations objects;
  ServerFunctions serverFunctions;
  std::map<std::string, Route> routes;
};

}  // namespace deckstar::service
