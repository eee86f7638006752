#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/net/PlayFabClient.h"
#include "platform/util/Event.h"

namespace deckstar {

class PlayFabManager;

// Base of every queued backend request. A request issues its own service call, retries a
// failed call at once up to three attempts in all, and reports the outcome once through
// OnRequestSucceeded or OnRequestFailed. Requests are held by shared pointer: every call
// they issue keeps them alive until its answer has been handled.
class PlayFabRequest : public std::enable_shared_from_this<PlayFabRequest> {
public:
    static constexpr int32_t MaxAttempts = 3;

    explicit PlayFabRequest(PlayFabManager& hub) : hub_(&hub) {}
    virtual ~PlayFabRequest() = default;
    PlayFabRequest(const PlayFabRequest&) = delete;
    PlayFabRequest& operator=(const PlayFabRequest&) = delete;

    Event<> OnRequestSucceeded;
    Event<> OnRequestFailed;
    EntityKey Entity;
    std::optional<PlayFabError> Error;
    int32_t RemainingAttempts = MaxAttempts;

    // Starts one attempt. This base only counts it; kinds call it first, then issue their call
    // with OnPlayFabError (and for server functions OnScriptExecutionError) as error paths.
    virtual void ExecuteImpl();
    // Reports the final failure. This base fires OnRequestFailed; kinds that override it call
    // it first, then do their own follow-up.
    virtual void InvokeErrorCallbacks();

protected:
    // The service reported an error for the call: keep it, then retry or give up.
    void OnPlayFabError(const PlayFabError& error);
    // The server function ran but threw: logged, then retried like a service error; Error
    // keeps the last service error.
    void OnScriptExecutionError(const ScriptExecutionError& error);
    // The server function refused (its own "error" member): final, logged, never retried.
    void Refuse(const std::string& text);

    PlayFabManager& Hub() const { return *hub_; }
    PlayFabClient& Client() const;
    // The error path of this request's calls, keeping it alive until the answer.
    PlayFabClient::ErrorCallback ErrorHandler();

    template <class Derived>
    std::shared_ptr<Derived> Self() {
        return std::static_pointer_cast<Derived>(shared_from_this());
    }

private:
    void RetryOrGiveUp();

    PlayFabManager* hub_;
};

}  // namespace deckstar
