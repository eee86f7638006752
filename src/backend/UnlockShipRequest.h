#pragma once

#include <cstdint>
#include <string>

#include "backend/ServerFunctionRequest.h"
#include "platform/util/Event.h"

namespace deckstar {

// The parameter of "unlockShip": the player's entity and the ship to unlock.
struct UnlockShipArgument {
    EntityKey Entity;
    std::string ShipId;
    Json ToJson() const { return Json{{"Entity", {{"Id", Entity.Id}, {"Type", Entity.Type}}}, {"ShipId", ShipId}}; }
};

// Runs the server function "unlockShip". The hub keeps one of these and queues it again for every call.
class UnlockShipRequest : public ServerFunctionRequest {
public:
    using ServerFunctionRequest::ServerFunctionRequest;

    Event<const std::string&> OnShipUnlocked;
    std::string ShipId;

    const char* FunctionName() const override { return "unlockShip"; }
    Json Parameter() const override;
    // A final failure also reads the balance again.
    void InvokeErrorCallbacks() override;

protected:
    void HandleResult(const Json& result) override;
};

}  // namespace deckstar
