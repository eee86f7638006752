#pragma once

#include <string>

#include "backend/PlayFabRequest.h"

namespace deckstar::testing {

// A request kind for the queue tests: runs the server function named Name and follows the
// rules every economy request follows (script errors retried, an "error" member a refusal).
class ProbeRequest : public PlayFabRequest {
public:
    ProbeRequest(PlayFabManager& hub, std::string name) : PlayFabRequest(hub), Name(std::move(name)) {}

    void ExecuteImpl() override {
        PlayFabRequest::ExecuteImpl();
        ++Executions;
        ExecuteCloudScriptRequest request;
        request.FunctionName = Name;
        request.FunctionParameter = Json{{"Entity", ToJson(Entity)}};
        Client().ExecuteCloudScript(
            request, [self = Self<ProbeRequest>()](const ExecuteCloudScriptResult& result) { self->OnResult(result); },
            ErrorHandler());
    }

    std::string Name;
    int Executions = 0;

private:
    void OnResult(const ExecuteCloudScriptResult& result) {
        if (result.Error) {
            OnScriptExecutionError(*result.Error);
            return;
        }
        if (result.FunctionResult.is_object() && result.FunctionResult.contains("error")) {
            Refuse(result.FunctionResult["error"].get<std::string>());
            return;
        }
        OnRequestSucceeded.Invoke();
    }
};

}  // namespace deckstar::testing
