#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeService.h"
#include "backend/PlayFabManager.h"
#include "platform/core/Engine.h"

namespace deckstar {
class AccountManager;
}

namespace deckstar::testing {

// A fresh engine with the hub's client on the scripted service, a private data folder, a small
// content folder of its own (the ten cards, the two ships and a defaults holder with five
// cards, a first deck of the same five and 500 starting credits) and a fixed frame time of
// 1/60 s, so 60 frames are one second of game time.
class HubFixture : public ::testing::Test {
protected:
    static constexpr int FramesPerSecond = 60;

    void SetUp() override;
    void TearDown() override;

    // (Re)makes the engine on the same data and content folders.
    void NewEngine();
    void Frames(int count);
    // Starts the account manager; with a user name and password the record holds them, as
    // if stored by an earlier run.
    AccountManager& StartAccount(const std::string& username = "", const std::string& password = "");
    // The hub made on first use, after its first frame (it logs in at start).
    PlayFabManager& StartHub();
    // Account and hub started, login answered and the player data read settled.
    PlayFabManager& LoggedIn();
    // Every manager's class-wide record forgotten, for the next engine of the test.
    static void ResetManagers();
    std::vector<std::string> ErrorLog() const;
    static void WriteContent(const std::string& folder);
    static const std::vector<std::string> DefaultCards;

    FakeService Service;
    std::unique_ptr<Engine> GameEngine;
    std::string DataDir;
};

}  // namespace deckstar::testing
