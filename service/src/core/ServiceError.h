#pragma once

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ErrorCode.h"

namespace deckstar::service {

// An error answered to the caller in the error envelope. Operations throw it; the router turns it
// into the envelope, so no operation builds error bodies by hand.
class ServiceError : public std::runtime_error {
 public:
  ServiceError(ErrorCode code, const std::string& message, nlohmann::json details = nullptr);

  // An InvalidParams error naming one field.
  static ServiceError InvalidField(const std::string& field, const std::string& text);

  ErrorCode Code() const { return code; }
  const nlohmann::json& Details() const { return details; }
  // The error envelope; `httpStatus` 0 takes the status that goes with the error.
  nlohmann::json ToEnvelope(int httpStatus = 0) const;

 private:
  ErrorCode code;
  nlohmann::json details;
};

}  // namespace deckstar::service
