/*
 * Maps error codes to their wire names and HTTP statuses, and statuses to their names.
 * ServiceError::ToEnvelope chains the three: the code gives a status, the status gives its name,
 * and the code gives the error name. The views returned point at string literals, so they stay
 * valid for good.
 */
#include "core/ErrorCode.h"

namespace deckstar::service {

std::string_view ErrorName(ErrorCode code) {
  // There is no default case, so compilers that check enum switches can warn when a new code lacks
  // a name. The return after the switch serves values outside the enum.
  switch (code) {
    case ErrorCode::InvalidParams: return "InvalidParams";
    case ErrorCode::AccountNotFound: return "AccountNotFound";
    case ErrorCode::AccountBanned: return "AccountBanned";
    case ErrorCode::InvalidUsernameOrPassword: return "InvalidUsernameOrPassword";
    case ErrorCode::InvalidTitleId: return "InvalidTitleId";
    case ErrorCode::InvalidEmailAddress: return "InvalidEmailAddress";
    case ErrorCode::EmailAddressNotAvailable: return "EmailAddressNotAvailable";
    case ErrorCode::InvalidUsername: return "InvalidUsername";
    case ErrorCode::InvalidPassword: return "InvalidPassword";
    case ErrorCode::UsernameNotAvailable: return "UsernameNotAvailable";
    case ErrorCode::AccountAlreadyLinked: return "AccountAlreadyLinked";
    case ErrorCode::NameNotAvailable: return "NameNotAvailable";
    case ErrorCode::InvalidRequest: return "InvalidRequest";
    case ErrorCode::NotAuthenticated: return "NotAuthenticated";
    case ErrorCode::NotAuthorized: return "NotAuthorized";
    case ErrorCode::JavascriptException: return "JavascriptException";
    case ErrorCode::InvalidSessionTicket: return "InvalidSessionTicket";
    case ErrorCode::InternalServerError: return "InternalServerError";
    case ErrorCode::ServiceUnavailable: return "ServiceUnavailable";
    case ErrorCode::ConcurrentEditError: return "ConcurrentEditError";
    case ErrorCode::CloudScriptNotFound: return "CloudScriptNotFound";
    case ErrorCode::InvalidEmailOrPassword: return "InvalidEmailOrPassword";
    case ErrorCode::InvalidContentType: return "InvalidContentType";
    case ErrorCode::DataLengthExceeded: return "DataLengthExceeded";
    case ErrorCode::APIClientRequestRateLimitExceeded: return "APIClientRequestRateLimitExceeded";
    case ErrorCode::InvalidJSONContent: return "InvalidJSONContent";
    case ErrorCode::OverLimit: return "OverLimit";
    case ErrorCode::ProfaneDisplayName: return "ProfaneDisplayName";
    case ErrorCode::ProfileDoesNotExist: return "ProfileDoesNotExist";
    case ErrorCode::EntityTokenMissing: return "EntityTokenMissing";
    case ErrorCode::EntityTokenInvalid: return "EntityTokenInvalid";
    case ErrorCode::EntityTokenExpired: return "EntityTokenExpired";
    case ErrorCode::EntityProfileVersionMismatch: return "EntityProfileVersionMismatch";
    case ErrorCode::InvalidEntityType: return "InvalidEntityType";
  }
  return "InternalServerError";
}

int ErrorHttpStatus(ErrorCode code) {
  // Codes not listed fall to 400, so a new code needs a case here only if it should answer
  // otherwise.
  switch (code) {
    // These concern the ticket or token of a call. A failed login such as
    // InvalidUsernameOrPassword is not among them and answers 400.
    case ErrorCode::NotAuthenticated:
    case ErrorCode::InvalidSessionTicket:
    case ErrorCode::EntityTokenMissing:
    case ErrorCode::EntityTokenInvalid:
    case ErrorCode::EntityTokenExpired:
      return 401;
    case ErrorCode::NotAuthorized:
    case ErrorCode::AccountBanned:
      return 403;
    case ErrorCode::AccountNotFound:
    case ErrorCode::ProfileDoesNotExist:
      return 404;
    // Only edit and version conflicts answer 409; a taken name, such as UsernameNotAvailable,
    // answers 400.
    case ErrorCode::ConcurrentEditError:
    case ErrorCode::EntityProfileVersionMismatch:
      return 409;
    case ErrorCode::DataLengthExceeded:
      return 413;
    case ErrorCode::InvalidContentType:
      return 415;
    case ErrorCode::APIClientRequestRateLimitExceeded:
      return 429;
    case ErrorCode::InternalServerError:
      return 500;
    case ErrorCode::ServiceUnavailable:
      return 503;
    default:
      return 400;
  }
}

// Names are written without spaces, as the envelope's "status" shows them. A status newly returned
// by ErrorHttpStatus needs a case here too, or its envelope says "Error".
std::string_view HttpStatusName(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "BadRequest";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "NotFound";
    // No error code maps to 405; it comes up only when a caller passes the status explicitly, as
    // ServiceApi::ErrorResponse allows.
    case 405: return "MethodNotAllowed";
    case 409: return "Conflict";
    case 413: return "PayloadTooLarge";
    case 415: return "UnsupportedMediaType";
    case 429: return "TooManyRequests";
    case 500: return "InternalServerError";
    case 503: return "ServiceUnavailable";
    default: return "Error";
  }
}

}  // namespace deckstar::service
