#include "HubFixture.h"

#include <cstdlib>
#include <filesystem>

#include "cards/CardManager.h"
#include "platform/net/PlayFabSettings.h"
#include "platform/services/AppDataFolder.h"
#include "platform/util/Log.h"
#include "profile/AccountManager.h"
#include "profile/DefaultsManager.h"
#include "profile/InventoryManager.h"
#include "profile/LootBoxManager.h"
#include "profile/PlayerShipManager.h"

namespace deckstar::testing {

void HubFixture::SetUp() {
    Log::SetEcho(false);
    Log::Clear();
    std::string pattern = ::testing::TempDir() + "/backend-XXXXXX";
    DataDir = mkdtemp(pattern.data());
    AppDataFolder::SetOverride(DataDir);
    ResetManagers();
    PlayFabSettings::Shared() = PlayFabSettings{};
    PlayFabManager::SetTransportFactory([this](const PlayFabSettings&) { return Service.MakeTransport(); });
    EngineOptions options;
    options.DataDir = DataDir;
    options.FixedDeltaTime = 1.0 / FramesPerSecond;
    GameEngine = std::make_unique<Engine>(options);
}

void HubFixture::TearDown() {
    GameEngine.reset();
    ResetManagers();
    PlayFabManager::SetTransportFactory({});
    AppDataFolder::SetOverride("");
    std::error_code ignored;
    std::filesystem::remove_all(DataDir, ignored);
}

void HubFixture::ResetManagers() {
    PlayFabManager::ResetClassState();
    AccountManager::ResetClassState();
    CardManager::ResetClassState();
    DefaultsManager::ResetClassState();
    InventoryManager::ResetClassState();
    LootBoxManager::ResetClassState();
    PlayerShipManager::ResetClassState();
}

void HubFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) GameEngine->Step();
}

AccountManager& HubFixture::StartAccount(const std::string& username, const std::string& password) {
    AccountManager* account = AccountManager::Instance();
    Frames(1);
    if (!username.empty()) account->InitializeAccountFromLogin("", username, password);
    return *account;
}

PlayFabManager& HubFixture::StartHub() {
    PlayFabManager* hub = PlayFabManager::Instance();
    Frames(1);
    return *hub;
}

PlayFabManager& HubFixture::LoggedIn() {
    StartAccount();
    PlayFabManager& hub = StartHub();
    Frames(8);
    EXPECT_TRUE(hub.IsInitialized());
    EXPECT_TRUE(hub.ReceivedPlayerData);
    EXPECT_EQ(hub.CurrentRequest, nullptr);
    return hub;
}

std::vector<std::string> HubFixture::ErrorLog() const {
    std::vector<std::string> errors;
    for (const auto& entry : Log::Entries())
        if (entry.Level == LogLevel::Error) errors.push_back(entry.Text);
    return errors;
}

}  // namespace deckstar::testing
