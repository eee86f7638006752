#pragma once

#include <cstdint>
#include <string>

#include "backend/ServerFunctionRequest.h"
#include "platform/util/Event.h"

namespace deckstar {

// The parameter of "awardCredits": the player's entity and the credits to award.
struct AwardCreditsArgument {
    EntityKey Entity;
    int32_t NumCredits = 0;
    Json ToJson() const { return Json{{"Entity", {{"Id", Entity.Id}, {"Type", Entity.Type}}}, {"NumCredits", NumCredits}}; }
};

// Runs the server function "awardCredits". The hub keeps one of these and queues it again for every call.
class AwardCreditsRequest : public ServerFunctionRequest {
public:
    using ServerFunctionRequest::ServerFunctionRequest;

    int32_t NumCredits = 100;

    const char* FunctionName() const override { return "awardCredits"; }
    Json Parameter() const override;

protected:
    void HandleResult(const Json& result) override;
};

}  // namespace deckstar
