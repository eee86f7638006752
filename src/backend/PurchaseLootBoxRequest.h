#pragma once

#include <cstdint>
#include <string>

#include "backend/ServerFunctionRequest.h"
#include "platform/util/Event.h"

namespace deckstar {

// Runs the server function "purchaseLootBox". The hub keeps one of these and queues it again for every call.
class PurchaseLootBoxRequest : public ServerFunctionRequest {
public:
    using ServerFunctionRequest::ServerFunctionRequest;

    const char* FunctionName() const override { return "purchaseLootBox"; }
    Json Parameter() const override;

protected:
    void HandleResult(const Json& result) override;
};

}  // namespace deckstar
