#pragma once

#include <cstdint>
#include <string>

#include "backend/ServerFunctionRequest.h"
#include "platform/util/Event.h"

namespace deckstar {

// The parameter of "claimCredits": the player's entity.
struct ClaimCreditsArgument {
    EntityKey Entity;
    Json ToJson() const { return Json{{"Entity", {{"Id", Entity.Id}, {"Type", Entity.Type}}}}; }
};

// Runs the server function "claimCredits". The hub keeps one of these and queues it again for every call.
class ClaimCreditsRequest : public ServerFunctionRequest {
public:
    using ServerFunctionRequest::ServerFunctionRequest;

    const char* FunctionName() const override { return "claimCredits"; }
    Json Parameter() const override;

protected:
    void HandleResult(const Json& result) override;
};

}  // namespace deckstar
