/*
 * Turns typed requests into JSON posts on a ServiceTransport, and the answers into typed results
 * or a PlayFabError. The public operations go through Call, which adds typed decoding, to Send,
 * which attaches credentials and hands the call to the transport. Answers are decoded on the
 * transport's thread, then Deliver posts the finished callback through toMainThread_. A successful
 * login stores the session ticket and entity token that later calls read, so it has to complete
 * before them. inFlight_ counts undelivered calls and also shows whether the client still exists.
 */
#include "platform/net/PlayFabClient.h"

#include <utility>

#include "platform/net/CurlTransport.h"

namespace deckstar {

// Outcome of one call before it becomes a typed result. Data is meaningful only when Ok is true,
// and Error only when it is false.
struct PlayFabClient::Decoded {
    bool Ok = false;
    Json Data;
    PlayFabError Error;
};

namespace {

// Reads an error answer field by field. Each field is optional and checked for its type, so a
// missing or malformed one keeps its default and cannot make the JSON library throw.
PlayFabError ServiceError(const Json& body, int httpCode) {
    PlayFabError error;
    error.HttpCode = httpCode;
    if (auto it = body.find("error"); it != body.end() && it->is_string()) error.Error = it->get<std::string>();
    if (auto it = body.find("errorCode"); it != body.end() && it->is_number_integer()) error.ErrorCode = it->get<int>();
    if (auto it = body.find("errorMessage"); it != body.end() && it->is_string())
        error.ErrorMessage = it->get<std::string>();
    if (auto it = body.find("errorDetails"); it != body.end() && it->is_object()) {
        for (auto detail = it->begin(); detail != it->end(); ++detail) {
            // Indexing creates the entry, so a detail without usable text still appears, with an
            // empty list. A single string is stored like a list of one.
            auto& texts = error.ErrorDetails[detail.key()];
            if (detail->is_array()) {
                for (const Json& text : *detail)
                    if (text.is_string()) texts.push_back(text.get<std::string>());
            } else if (detail->is_string()) {
                texts.push_back(detail->get<std::string>());
            }
        }
    }
    return error;
}

}  // namespace

PlayFabClient::PlayFabClient(PlayFabSettings settings, std::unique_ptr<ServiceTransport> transport,
                             Dispatcher toMainThread)
    : settings_(std::move(settings)), toMainThread_(std::move(toMainThread)), transport_(std::move(transport)) {}

PlayFabClient::~PlayFabClient() {
    // Stop the transport's threads before the rest of the client goes; answers already posted
    // to the main thread find the client gone and are dropped.
    transport_.reset();
}

// The base address and timeout are read from settings once, when the transport is built; the
// client keeps its own copy of the settings.
std::unique_ptr<PlayFabClient> PlayFabClient::CreateHttp(const PlayFabSettings& settings, Dispatcher toMainThread) {
    auto transport = std::make_unique<CurlTransport>(settings.ResolveBaseUrl(), settings.TimeoutSeconds);
    return std::make_unique<PlayFabClient>(settings, std::move(transport), std::move(toMainThread));
}

// Posts a finished callback to the main thread. May be called from a transport thread, so it
// changes no client state itself; the counter is touched only inside the posted function.
void PlayFabClient::Deliver(std::function<void()> call) {
    // A weak reference does not keep the counter alive, so a failed lock later means the client
    // has been destroyed and the callback must be skipped.
    std::weak_ptr<int> alive = inFlight_;
    toMainThread_([alive, call = std::move(call)] {
        auto count = alive.lock();
        if (!count) return;
        // Lowered before the callback runs, so code inside it no longer counts its own call as in
        // flight.
        --*count;
        call();
    });
}

// Common path of all operations. decode turns the outcome into a callback with no arguments; it
// runs on the transport's thread, or on the caller's when the call is refused here, while the
// callback it returns goes through Deliver.
void PlayFabClient::Send(const char* operation, const char* path, Auth auth, Json body,
                         std::vector<std::string> secrets, std::function<std::function<void()>(Decoded)> decode) {
    ServiceCall call;
    call.Path = path;
    // Each path below ends in one Deliver, which lowers the count again. The counter is a plain
    // int, so Send has to be called on the thread where toMainThread_ runs its functions.
    ++*inFlight_;
    if (auth == Auth::Session || auth == Auth::Entity) {
        const bool session = auth == Auth::Session;
        const std::string& credential = session ? sessionTicket_ : entityToken_;
        if (credential.empty()) {
            // Refused here rather than sent without credentials; reported like a service error.
            Decoded decoded;
            decoded.Error.Operation = operation;
            decoded.Error.Error = session ? "NotAuthenticated" : "EntityTokenMissing";
            decoded.Error.ErrorCode = session ? 1074 : 1334;
            decoded.Error.ErrorMessage = session ? "Must be logged in to call this method" : "No entity token: log in first";
            decoded.Error.BuildReport({});
            // Even a refusal is posted and not called directly, so the caller's error handler has
            // the same route as for an answer from the service.
            Deliver(decode(std::move(decoded)));
            return;
        }
        call.Headers.emplace_back(session ? "X-Authorization" : "X-EntityToken", credential);
    }
    // Copied now because the transport thread must not read these members while a login on the
    // main thread may replace them. The copies also match the credentials in force when the call
    // was sent, even if a later login changes them.
    secrets.push_back(sessionTicket_);
    secrets.push_back(entityToken_);
    call.Body = body.dump();

    // Copied into a string so that the handler does not depend on the caller's pointer staying
    // valid.
    std::string operationName = operation;
    // Runs on a transport thread; the transport is stopped before the client goes away.
    transport_->Send(std::move(call), [this, operationName, secrets = std::move(secrets),
                                       decode = std::move(decode)](ServiceReply reply) {
        Decoded decoded;
        // No HTTP answer at all: the message separates a timeout from other failures and ends with
        // the transport's own text.
        if (!reply.Reached) {
            decoded.Error = PlayFabError::Unreachable(
                operationName, (reply.TimedOut ? "The service did not answer in time: " : "The service could not be reached: ") +
                                   reply.TransportMessage);
        } else {
            // With exceptions turned off, invalid JSON gives a discarded value, which is not an
            // object and so falls into the next branch along with arrays and bare values.
            Json json = Json::parse(reply.Body, nullptr, false);
            if (!json.is_object()) {
                decoded.Error = PlayFabError::Unreachable(
                    operationName, "The service's answer could not be read (HTTP " + std::to_string(reply.HttpCode) + ")");
                decoded.Error.HttpCode = reply.HttpCode;
            } else if (json.contains("error")) {
                // The "error" field is tested before the status, so an answer with HTTP 200 that
                // contains one is still a failure.
                decoded.Error = ServiceError(json, reply.HttpCode);
            } else if (reply.HttpCode >= 200 && reply.HttpCode < 300) {
                decoded.Ok = true;
                // A success without "data" becomes an empty object, so FromJson is given an object
                // to read and not a null value.
                if (auto data = json.find("data"); data != json.end()) decoded.Data = std::move(*data);
                else decoded.Data = Json::object();
            } else {
                // A status such as 502 with a JSON object but no "error" field lands here; the
                // status is kept in HttpCode as well as in the text.
                decoded.Error = PlayFabError::Unreachable(
                    operationName, "The service answered HTTP " + std::to_string(reply.HttpCode) + " without an error");
                decoded.Error.HttpCode = reply.HttpCode;
            }
        }
        if (!decoded.Ok) {
            // Set for every kind of failure before the report is built, since ServiceError does
            // not know the operation.
            decoded.Error.Operation = operationName;
            decoded.Error.BuildReport(secrets);
        }
        // Decoding happens here, off the main thread; only the callback it produces is posted.
        Deliver(decode(std::move(decoded)));
    });
}

// Adds the result type to Send. The decoder picks one of two callbacks, so a call leads to either
// onResult or onError, not both.
template <class Result>
void PlayFabClient::Call(const char* operation, const char* path, Auth auth, Json body,
                         std::vector<std::string> secrets, ResultCallback<Result> onResult, ErrorCallback onError) {
    Send(operation, path, auth, std::move(body), std::move(secrets),
         [onResult = std::move(onResult), onError = std::move(onError)](Decoded decoded) -> std::function<void()> {
             if (!decoded.Ok)
                 return [onError, error = std::move(decoded.Error)] {
                     // Either callback may be empty, in which case that outcome is silently
                     // ignored.
                     if (onError) onError(error);
                 };
             Result result;
             // Runs on the transport's thread for answers from the service, so a FromJson overload
             // must not touch main-thread state.
             FromJson(decoded.Data, result);
             // The result is moved into the callback, because the decoded answer is gone by the
             // time the main thread runs it.
             return [onResult, result = std::move(result)] {
                 if (onResult) onResult(result);
             };
         });
}

// Replaces both credentials together. It runs from the posted login callback, so the members
// change on the main thread; a failed login leaves the old ones in place.
void PlayFabClient::RememberLogin(const LoginResult& result) {
    sessionTicket_ = result.SessionTicket;
    // A login without an entity token clears the previous one, so entity calls are then refused
    // instead of using another login's token.
    entityToken_ = result.EntityToken ? result.EntityToken->EntityToken : std::string();
}

void PlayFabClient::LoginWithAndroidDeviceID(const LoginWithAndroidDeviceIDRequest& request,
                                             ResultCallback<LoginResult> onResult, ErrorCallback onError) {
    // Auth::None attaches no header, so a login works before any credentials exist. Capturing this
    // is possible because Deliver skips the callback once the client is gone.
    Call<LoginResult>("LoginWithAndroidDeviceID", "/Client/LoginWithAndroidDeviceID", Auth::None, ToJson(request), {},
                      [this, onResult = std::move(onResult)](const LoginResult& result) {
                          // Stored before the caller hears of the login, so onResult can start
                          // session or entity calls at once.
                          RememberLogin(result);
                          if (onResult) onResult(result);
                      },
                      std::move(onError));
}

void PlayFabClient::LoginWithPlayFab(const LoginWithPlayFabRequest& request, ResultCallback<LoginResult> onResult,
                                     ErrorCallback onError) {
    // The password is passed on as a secret so that BuildReport receives it if the login fails.
    // The order of steps after success is the same as for the device login.
    Call<LoginResult>("LoginWithPlayFab", "/Client/LoginWithPlayFab", Auth::None, ToJson(request), {request.Password},
                      [this, onResult = std::move(onResult)](const LoginResult& result) {
                          RememberLogin(result);
                          if (onResult) onResult(result);
                      },
                      std::move(onError));
}

void PlayFabClient::LoginWithEmailAddress(const LoginWithEmailAddressRequest& request,
                                          ResultCallback<LoginResult> onResult, ErrorCallback onError) {
    // As with the user name login, the password goes along to BuildReport, and the credentials are
    // stored before onResult runs.
    Call<LoginResult>("LoginWithEmailAddress", "/Client/LoginWithEmailAddress", Auth::None, ToJson(request),
                      {request.Password},
                      [this, onResult = std::move(onResult)](const LoginResult& result) {
                          RememberLogin(result);
                          if (onResult) onResult(result);
                      },
                      std::move(onError));
}

void PlayFabClient::AddUsernamePassword(const AddUsernamePasswordRequest& request,
                                        ResultCallback<AddUsernamePasswordResult> onResult, ErrorCallback onError) {
    // Needs the session ticket from an earlier login; without it Send reports NotAuthenticated and
    // contacts nobody. The new password is passed as a secret here too.
    Call<AddUsernamePasswordResult>("AddUsernamePassword", "/Client/AddUsernamePassword", Auth::Session,
                                    ToJson(request), {request.Password}, std::move(onResult), std::move(onError));
}

void PlayFabClient::UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                               ResultCallback<UpdateUserTitleDisplayNameResult> onResult,
                                               ErrorCallback onError) {
    Call<UpdateUserTitleDisplayNameResult>("UpdateUserTitleDisplayName", "/Client/UpdateUserTitleDisplayName",
                                           Auth::Session, ToJson(request), {}, std::move(onResult), std::move(onError));
}

void PlayFabClient::AddOrUpdateContactEmail(const AddOrUpdateContactEmailRequest& request,
                                            ResultCallback<AddOrUpdateContactEmailResult> onResult,
                                            ErrorCallback onError) {
    Call<AddOrUpdateContactEmailResult>("AddOrUpdateContactEmail", "/Client/AddOrUpdateContactEmail", Auth::Session,
                                        ToJson(request), {}, std::move(onResult), std::move(onError));
}

void PlayFabClient::GetUserInventory(const GetUserInventoryRequest& request,
                                     ResultCallback<GetUserInventoryResult> onResult, ErrorCallback onError) {
    Call<GetUserInventoryResult>("GetUserInventory", "/Client/GetUserInventory", Auth::Session, ToJson(request), {},
                                 std::move(onResult), std::move(onError));
}

void PlayFabClient::ExecuteCloudScript(const ExecuteCloudScriptRequest& request,
                                       ResultCallback<ExecuteCloudScriptResult> onResult, ErrorCallback onError) {
    // Only an "error" at the top level of the answer leads to onError. Whatever the script reports
    // inside "data" arrives through onResult, so callers have to inspect the result as well.
    Call<ExecuteCloudScriptResult>("ExecuteCloudScript", "/Client/ExecuteCloudScript", Auth::Session, ToJson(request),
                                   {}, std::move(onResult), std::move(onError));
}

void PlayFabClient::GetObjects(const GetObjectsRequest& request, ResultCallback<GetObjectsResult> onResult,
                               ErrorCallback onError) {
    // Object calls use the entity token, not the session ticket. A login that returned no token
    // leaves them refused with EntityTokenMissing, even though session calls work.
    Call<GetObjectsResult>("GetObjects", "/Object/GetObjects", Auth::Entity, ToJson(request), {}, std::move(onResult),
                           std::move(onError));
}

void PlayFabClient::SetObjects(const SetObjectsRequest& request, ResultCallback<SetObjectsResult> onResult,
                               ErrorCallback onError) {
    // Uses the entity token like GetObjects. Send serialises the body before returning, so the
    // request need not outlive this call.
    Call<SetObjectsResult>("SetObjects", "/Object/SetObjects", Auth::Entity, ToJson(request), {}, std::move(onResult),
                           std::move(onError));
}

}  // namespace deckstar
