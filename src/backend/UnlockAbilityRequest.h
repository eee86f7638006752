#pragma once

#include <cstdint>
#include <string>

#include "backend/ServerFunctionRequest.h"
#include "platform/util/Event.h"

namespace deckstar {

// The parameter of "unlockAbility": the player's entity and the card to unlock.
struct UnlockAbilityArgument {
    EntityKey Entity;
    std::string AbilityId;
    Json ToJson() const { return Json{{"Entity", {{"Id", Entity.Id}, {"Type", Entity.Type}}}, {"AbilityId", AbilityId}}; }
};

// Runs the server function "unlockAbility". The hub keeps one of these and queues it again for every call.
class UnlockAbilityRequest : public ServerFunctionRequest {
public:
    using ServerFunctionRequest::ServerFunctionRequest;

    Event<const std::string&> OnCardUnlocked;
    std::string AbilityId;

    const char* FunctionName() const override { return "unlockAbility"; }
    Json Parameter() const override;
    // A final failure also reads the balance again.
    void InvokeErrorCallbacks() override;

protected:
    void HandleResult(const Json& result) override;
};

}  // namespace deckstar
