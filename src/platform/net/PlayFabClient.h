#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/PlayFabError.h"
#include "platform/net/PlayFabModels.h"
#include "platform/net/PlayFabSettings.h"
#include "platform/net/ServiceTransport.h"

namespace deckstar {

// The typed client of the game-backend service's ten operations. Every call returns at once;
// exactly one of its two handlers runs later, on the main thread, through the dispatcher
// given at construction (the engine's main-thread queue in the game). Transfers and the
// decoding of answers happen on the transport's threads; no handler ever runs there.
//
// The session ticket and entity token of the last login are kept here, in memory only, and
// sent as headers; they are never logged and are blanked out of every error report, as is
// any password of the call.
//
// Destroying the client drops every answer still on its way: no handler runs afterwards.
class PlayFabClient {
public:
    using Dispatcher = std::function<void(std::function<void()>)>;
    using ErrorCallback = std::function<void(const PlayFabError&)>;
    template <class Result>
    using ResultCallback = std::function<void(const Result&)>;

    PlayFabClient(PlayFabSettings settings, std::unique_ptr<ServiceTransport> transport, Dispatcher toMainThread);
    ~PlayFabClient();

    PlayFabClient(const PlayFabClient&) = delete;
    PlayFabClient& operator=(const PlayFabClient&) = delete;

    // A client on the HTTP transport, at the settings' address (the embedded service's when
    // the settings name none).
    static std::unique_ptr<PlayFabClient> CreateHttp(const PlayFabSettings& settings, Dispatcher toMainThread);

    void LoginWithAndroidDeviceID(const LoginWithAndroidDeviceIDRequest& request,
                                  ResultCallback<LoginResult> onResult, ErrorCallback onError);
    void LoginWithPlayFab(const LoginWithPlayFabRequest& request, ResultCallback<LoginResult> onResult,
                          ErrorCallback onError);
    void LoginWithEmailAddress(const LoginWithEmailAddressRequest& request, ResultCallback<LoginResult> onResult,
                               ErrorCallback onError);
    void AddUsernamePassword(const AddUsernamePasswordRequest& request,
                             ResultCallback<AddUsernamePasswordResult> onResult, ErrorCallback onError);
    void UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                    ResultCallback<UpdateUserTitleDisplayNameResult> onResult, ErrorCallback onError);
    void AddOrUpdateContactEmail(const AddOrUpdateContactEmailRequest& request,
                                 ResultCallback<AddOrUpdateContactEmailResult> onResult, ErrorCallback onError);
    void GetUserInventory(const GetUserInventoryRequest& request, ResultCallback<GetUserInventoryResult> onResult,
                          ErrorCallback onError);
    void ExecuteCloudScript(const ExecuteCloudScriptRequest& request,
                            ResultCallback<ExecuteCloudScriptResult> onResult, ErrorCallback onError);
    void GetObjects(const GetObjectsRequest& request, ResultCallback<GetObjectsResult> onResult,
                    ErrorCallback onError);
    void SetObjects(const SetObjectsRequest& request, ResultCallback<SetObjectsResult> onResult,
                    ErrorCallback onError);

    const PlayFabSettings& Settings() const { return settings_; }
    bool IsClientLoggedIn() const { return !sessionTicket_.empty(); }
    // Calls issued whose handlers have not run yet.
    int CallsInFlight() const { return *inFlight_; }

private:
    enum class Auth { None, Session, Entity };
    struct Decoded;

    template <class Result>
    void Call(const char* operation, const char* path, Auth auth, Json body, std::vector<std::string> secrets,
              ResultCallback<Result> onResult, ErrorCallback onError);
    void Send(const char* operation, const char* path, Auth auth, Json body, std::vector<std::string> secrets,
              std::function<std::function<void()>(Decoded)> decode);
    void Deliver(std::function<void()> call);
    void RememberLogin(const LoginResult& result);

    PlayFabSettings settings_;
    Dispatcher toMainThread_;
    std::string sessionTicket_;
    std::string entityToken_;
    std::shared_ptr<int> inFlight_ = std::make_shared<int>(0);
    // Declared last so it is destroyed first: its threads stop before anything they use goes.
    std::unique_ptr<ServiceTransport> transport_;
};

}  // namespace deckstar
