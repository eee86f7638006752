#pragma once

#include <string_view>

namespace deckstar::service {

// The error names and numbers of the wire format; clients key on these, not on the HTTP status.
enum class ErrorCode {
  InvalidParams = 1000,
  AccountNotFound = 1001,
  AccountBanned = 1002,
  InvalidUsernameOrPassword = 1003,
  InvalidTitleId = 1004,
  InvalidEmailAddress = 1005,
  EmailAddressNotAvailable = 1006,
  InvalidUsername = 1007,
  InvalidPassword = 1008,
  UsernameNotAvailable = 1009,
  AccountAlreadyLinked = 1011,
  NameNotAvailable = 1058,
  InvalidRequest = 1071,
  NotAuthenticated = 1074,
  NotAuthorized = 1089,
  JavascriptException = 1099,
  InvalidSessionTicket = 1100,
  InternalServerError = 1110,
  ServiceUnavailable = 1123,
  ConcurrentEditError = 1133,
  CloudScriptNotFound = 1136,
  InvalidEmailOrPassword = 1142,
  InvalidContentType = 1144,
  DataLengthExceeded = 1146,
  APIClientRequestRateLimitExceeded = 1199,
  InvalidJSONContent = 1200,
  OverLimit = 1214,
  ProfaneDisplayName = 1234,
  ProfileDoesNotExist = 1298,
  EntityTokenMissing = 1334,
  EntityTokenInvalid = 1335,
  EntityTokenExpired = 1336,
  EntityProfileVersionMismatch = 1352,
  InvalidEntityType = 1373,
};

std::string_view ErrorName(ErrorCode code);
// The HTTP status that goes with an error (the envelope's "code" and "status").
int ErrorHttpStatus(ErrorCode code);
std::string_view HttpStatusName(int status);

}  // namespace deckstar::service
