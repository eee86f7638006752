#pragma once

#include <string>

#include "backend/HubFixture.h"

namespace deckstar::testing {

// The backend hub fixture, with ship templates that carry a PlayerShip component, the ship
// catalogue text "ShipData" and the economy managers forgotten between engines.
class EconomyFixture : public HubFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    void WriteShipData(const std::string& text);
    // Answers the next server function calls with these function results, in order.
    void ScriptResults(std::vector<Json> results);
    int FunctionCalls() const { return Service.Count("/Client/ExecuteCloudScript"); }
    std::vector<std::string> PathsAfterLogin() const;

    size_t loginCalls_ = 0;
};

}  // namespace deckstar::testing
