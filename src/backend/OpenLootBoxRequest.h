#pragma once

#include <cstdint>
#include <string>

#include "backend/ServerFunctionRequest.h"
#include "platform/util/Event.h"

namespace deckstar {

// Runs the server function "openLootBox". The hub keeps one of these and queues it again for every call.
class OpenLootBoxRequest : public ServerFunctionRequest {
public:
    using ServerFunctionRequest::ServerFunctionRequest;

    Event<const std::string&> OnCardUnlocked;

    const char* FunctionName() const override { return "openLootBox"; }
    Json Parameter() const override;

protected:
    void HandleResult(const Json& result) override;
};

}  // namespace deckstar
