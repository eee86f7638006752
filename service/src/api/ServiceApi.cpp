/*
 * Turns one request into one JSON response through a table keyed by exact path. Handle calls
 * Dispatch, which finds the route, vets the request, resolves the caller and runs the route's
 * operation; refusals travel as exceptions back to Handle, which makes them error envelopes. The
 * table is filled in the constructor and only read afterwards, by const methods. The context is
 * held by reference, so it must outlive this object.
 */
#include "api/ServiceApi.h"

#include <algorithm>
#include <cctype>

#include "core/ServiceError.h"
#include "core/Timestamp.h"
#include "store/SessionStore.h"

namespace deckstar::service {

namespace {

using nlohmann::json;

// The replace handler puts U+FFFD in place of invalid UTF-8, where a plain dump would throw.
// Messages can hold request bytes, and cutting a path at 100 bytes can split a character.
ApiResponse Envelope(const ServiceError& error) {
  return ApiResponse{ErrorHttpStatus(error.Code()), error.ToEnvelope().dump(-1, ' ', false, json::error_handler_t::replace)};
}

// Compares the media type without its parameters: "Application/JSON; charset=utf-8" becomes
// "application/json" and passes. Without a ';' the whole header is compared, and an empty header
// fails.
bool IsJsonContentType(const std::string& header) {
  std::string media = header.substr(0, header.find(';'));
  // The lambdas take unsigned char because isspace and tolower are undefined for negative char
  // values.
  media.erase(std::remove_if(media.begin(), media.end(), [](unsigned char c) { return std::isspace(c); }), media.end());
  std::transform(media.begin(), media.end(), media.begin(), [](unsigned char c) { return std::tolower(c); });
  return media == "application/json";
}

}  // namespace

ServiceApi::ServiceApi(const ServiceContext& context)
    : context(context), accounts(context), objects(context), serverFunctions(context) {
  // Adapts a one-argument login method to the two-argument Operation signature by dropping the
  // caller, which is blank on these routes anyway.
  auto anonymous = [](auto method) {
    return [method](const Caller&, const RequestBody& body) { return method(body); };
  };
  // The handlers capture this, so a copied ServiceApi would still call into the original's
  // members; keep the instance where it was built.
  routes["/Client/LoginWithAndroidDeviceID"] = {
      Auth::None, anonymous([this](const RequestBody& b) { return accounts.LoginWithAndroidDeviceID(b); })};
  routes["/Client/LoginWithPlayFab"] = {Auth::None,
                                        anonymous([this](const RequestBody& b) { return accounts.LoginWithPlayFab(b); })};
  routes["/Client/LoginWithEmailAddress"] = {
      Auth::None, anonymous([this](const RequestBody& b) { return accounts.LoginWithEmailAddress(b); })};
  routes["/Client/AddUsernamePassword"] = {
      Auth::SessionTicket, [this](const Caller& c, const RequestBody& b) { return accounts.AddUsernamePassword(c, b); }};
  routes["/Client/UpdateUserTitleDisplayName"] = {
      Auth::SessionTicket,
      [this](const Caller& c, const RequestBody& b) { return accounts.UpdateUserTitleDisplayName(c, b); }};
  routes["/Client/AddOrUpdateContactEmail"] = {
      Auth::SessionTicket,
      [this](const Caller& c, const RequestBody& b) { return accounts.AddOrUpdateContactEmail(c, b); }};
  routes["/Client/GetUserInventory"] = {
      Auth::SessionTicket, [this](const Caller& c, const RequestBody& b) { return accounts.GetUserInventory(c, b); }};
  routes["/Client/ExecuteCloudScript"] = {
      Auth::SessionTicket, [this](const Caller& c, const RequestBody& b) { return serverFunctions.Execute(c, b); }};
  routes["/Object/GetObjects"] = {Auth::EntityToken,
                                  [this](const Caller& c, const RequestBody& b) { return objects.GetObjects(c, b); }};
  routes["/Object/SetObjects"] = {Auth::EntityToken,
                                  [this](const Caller& c, const RequestBody& b) { return objects.SetObjects(c, b); }};
}

ApiResponse ServiceApi::ErrorResponse(ErrorCode code, const std::string& message, int httpStatus) {
  ServiceError error(code, message);
  // A non-zero httpStatus replaces the error's own status both in the response and in the
  // envelope's "code", while "errorCode" stays the same. The message must be valid UTF-8, since
  // this dump does not replace bad bytes.
  int status = httpStatus ? httpStatus : ErrorHttpStatus(code);
  return ApiResponse{status, error.ToEnvelope(status).dump()};
}

ApiResponse ServiceApi::Handle(const ApiRequest& request) const {
  try {
    return Dispatch(request);
  } catch (const ServiceError& error) {
    // Only internal errors are logged here; refusals caused by the request just go back to the
    // caller. Log is tested first because calling an empty std::function throws.
    if (error.Code() == ErrorCode::InternalServerError && context.Options.Log) {
      context.Options.Log("error in " + request.Path + ": " + error.what());
    }
    return Envelope(error);
  } catch (const std::exception& error) {
    if (context.Options.Log) context.Options.Log("unexpected failure in " + request.Path + ": " + error.what());
    // The caller gets a fixed text; the exception's own words go to the log alone.
    return ErrorResponse(ErrorCode::InternalServerError, "Internal server error");
  } catch (...) {
    return ErrorResponse(ErrorCode::InternalServerError, "Internal server error");
  }
}

ApiResponse ServiceApi::Dispatch(const ApiRequest& request) const {
  auto route = routes.find(request.Path);
  if (route == routes.end()) {
    return Envelope(ServiceError(ErrorCode::InvalidRequest, "Unknown operation " + request.Path.substr(0, 100)));
  }
  if (!IsJsonContentType(request.ContentType)) {
    throw ServiceError(ErrorCode::InvalidContentType, "Content-Type must be application/json");
  }
  // The size is checked before parsing, so an oversized body costs no parse. A body of exactly
  // MaxBodyBytes still passes.
  if (request.Body.size() > context.Options.MaxBodyBytes) {
    throw ServiceError(ErrorCode::DataLengthExceeded, "The request body is too large");
  }
  RequestBody body = RequestBody::Parse(request.Body);
  // Routes without authentication always have their title id compared; on the others it is
  // compared only when the body carries one.
  if (route->second.Authentication == Auth::None || body.Has("TitleId")) {
    if (body.String("TitleId") != context.Config.TitleId) {
      throw ServiceError(ErrorCode::InvalidTitleId, "Invalid title id");
    }
  }
  Caller caller = Authenticate(route->second.Authentication, request);
  json data = route->second.Operation(caller, body);
  json envelope = {{"code", 200}, {"status", "OK"}, {"data", std::move(data)}};
  return ApiResponse{200, envelope.dump(-1, ' ', false, json::error_handler_t::replace)};
}

Caller ServiceApi::Authenticate(Auth kind, const ApiRequest& request) const {
  if (kind == Auth::None) return {};
  bool ticket = kind == Auth::SessionTicket;
  // Only the header matching the route's kind is read, so a session ticket does not open an
  // entity-token route, nor the reverse.
  const std::optional<std::string>& token = ticket ? request.SessionTicket : request.EntityToken;
  if (!token || token->empty()) {
    if (ticket) throw ServiceError(ErrorCode::NotAuthenticated, "This call needs an X-Authorization session ticket");
    throw ServiceError(ErrorCode::EntityTokenMissing, "This call needs an X-EntityToken");
  }
  // The lease is local to this function, so it is gone before the operation runs.
  auto lease = context.Store.Acquire();
  auto found = SessionStore(*lease).Find(ticket ? SessionStore::Kind::SessionTicket : SessionStore::Kind::EntityToken,
                                        *token, Timestamp::NowSeconds());
  if (!found) {
    if (ticket) throw ServiceError(ErrorCode::InvalidSessionTicket, "Invalid or expired session ticket");
    throw ServiceError(ErrorCode::EntityTokenInvalid, "Invalid entity token");
  }
  // An expired ticket gets the same answer as an unknown one, whereas an expired entity token has
  // its own error code.
  if (found->Expired) {
    if (ticket) throw ServiceError(ErrorCode::InvalidSessionTicket, "Invalid or expired session ticket");
    throw ServiceError(ErrorCode::EntityTokenExpired, "The entity token has expired");
  }
  return Caller{found->PlayerId, found->EntityId};
}

}  // namespace deckstar::service
