#pragma once

#include <string>

#include "backend/PlayFabRequest.h"
#include "platform/util/Event.h"

namespace deckstar {

// Base of the six economy requests: each runs one server function by name through
// ExecuteCloudScript and takes the new state from the function's result. A script error goes
// to the retry rule; a result is logged, then handed to the kind's own handler.
class ServerFunctionRequest : public PlayFabRequest {
public:
    using PlayFabRequest::PlayFabRequest;

    void ExecuteImpl() override;

    // The server function this request runs.
    virtual const char* FunctionName() const = 0;
    // The function's parameter, built anew for every attempt.
    virtual Json Parameter() const = 0;

protected:
    // The function result (never a script error).
    virtual void HandleResult(const Json& result) = 0;

    // A result member the game reads is missing or of the wrong kind: nothing is published,
    // the fault is logged, OnRequestFailed fires and the player data (and after it the
    // balance) is read again, so the screens show what the service really holds.
    void RejectMalformed(const std::string& what);
    // "awardCredits", "claimCredits": publish "VirtualCurrency"."CR" as the balance, report
    // success, read the player data again.
    void HandleBalanceResult(const Json& result);
    // "unlockAbility", "unlockShip": a refusal ("error") is final; otherwise publish
    // "InventoryData", fire onUnlocked with the new item's identifier when there is one, take
    // "ProfileVersion", report success and read the balance again.
    void HandleUnlockResult(const Json& result, const char* newIdMember, const Event<const std::string&>& onUnlocked);
    // The JSON object of the entity key, {"Id", "Type"}.
    Json EntityJson() const;
    // The identifier of a newly given item: false when the member is absent or null.
    static bool NewItemId(const Json& result, const char* member, std::string& id);

private:
    void OnResult(const ExecuteCloudScriptResult& result);
};

}  // namespace deckstar
