/*
 * Carries the retry loop of a request: both error paths end in RetryOrGiveUp, which starts the
 * kind's own ExecuteImpl again or reports the failure. A refusal fires OnRequestFailed directly,
 * so it skips the loop and any follow-up in an InvokeErrorCallbacks override.
 */
#include "backend/PlayFabRequest.h"

#include "backend/PlayFabManager.h"
#include "platform/util/Log.h"

namespace deckstar {

void PlayFabRequest::ExecuteImpl() { --RemainingAttempts; }

void PlayFabRequest::InvokeErrorCallbacks() { OnRequestFailed.Invoke(); }

void PlayFabRequest::OnPlayFabError(const PlayFabError& error) {
    Error = error;
    RetryOrGiveUp();
}

void PlayFabRequest::OnScriptExecutionError(const ScriptExecutionError& error) {
    std::string text = "Server function error: " + error.Error + ": " + error.Message;
    if (!error.StackTrace.empty()) text += "\n" + error.StackTrace;
    Log::Error(std::move(text));
    RetryOrGiveUp();
}

void PlayFabRequest::Refuse(const std::string& text) {
    Log::Error(text);
    OnRequestFailed.Invoke();
}

// Each ExecuteImpl takes one from the 3 attempts, so failures with 2 and 1 left call again and the
// one at 0 gives up.
void PlayFabRequest::RetryOrGiveUp() {
    if (RemainingAttempts <= 0)
        InvokeErrorCallbacks();
    else
        ExecuteImpl();
}

PlayFabClient& PlayFabRequest::Client() const { return hub_->Client(); }

PlayFabClient::ErrorCallback PlayFabRequest::ErrorHandler() {
    return [self = shared_from_this()](const PlayFabError& error) { self->OnPlayFabError(error); };
}

}  // namespace deckstar
