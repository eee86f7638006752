/*
 * Carries an error code, a message and optional JSON details from the point of failure to the
 * envelope sent back.
 */
#include "core/ServiceError.h"

namespace deckstar::service {

ServiceError::ServiceError(ErrorCode code, const std::string& message, nlohmann::json details)
    : std::runtime_error(message), code(code), details(std::move(details)) {}

ServiceError ServiceError::InvalidField(const std::string& field, const std::string& text) {
  // The text goes in an array under the field's name: field "Email" gives errorDetails {"Email":
  // ["..."]}.
  return ServiceError(ErrorCode::InvalidParams, "Invalid input parameters",
                      nlohmann::json{{field, nlohmann::json::array({text})}});
}

nlohmann::json ServiceError::ToEnvelope(int httpStatus) const {
  int status = httpStatus ? httpStatus : ErrorHttpStatus(code);
  nlohmann::json envelope = {
      {"code", status},
      {"status", std::string(HttpStatusName(status))},
      {"error", std::string(ErrorName(code))},
      {"errorCode", static_cast<int>(code)},
      {"errorMessage", what()},
  };
  // Errors without details leave the key out instead of sending null.
  if (!details.is_null()) envelope["errorDetails"] = details;
  return envelope;
}

}  // namespace deckstar::service
