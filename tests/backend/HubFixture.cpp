/*
 * Sets up and removes the surroundings of a hub test: a temporary folder with generated content,
 * the fake service behind PlayFabManager's transport factory, and an engine stepped by hand. SetUp
 * puts the folders, settings and factory in place before it makes the engine, and TearDown drops
 * the engine before it undoes the process-wide overrides. Game time moves only through Frames,
 * which the start helpers also use to let managers begin their work.
 */
#include "HubFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/net/PlayFabSettings.h"
#include "platform/services/AppDataFolder.h"
#include "platform/util/Log.h"
#include "profile/AccountManager.h"
#include "profile/PlayerJourney.h"

namespace deckstar::testing {

namespace {

// The parent folders are made first, since an output stream does not create them.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

}  // namespace

const std::vector<std::string> HubFixture::DefaultCards = {"HomingShot", "IncreaseFireRate", "RestoreShield", "Missile",
                                                           "DeflectBullet", "TeleportShip"};

void HubFixture::WriteContent(const std::string& folder) {
    const std::filesystem::path templates = std::filesystem::path(folder) / "templates";
    for (const char* card : {"DeflectBullet", "HomingShot", "HomingTripleShot", "IncreaseBulletSize", "IncreaseFireRate",
                             "Missile", "RestoreShield", "TeleportShip", "SpawnTurret", "CounterMeasures"})
        WriteFile(templates / "Cards" / (std::string(card) + ".json"),
                  Json{{"name", card}, {"components", Json::array({{{"type", "Card"}}})}}.dump());
    for (const char* ship : {"BaseShip", "LaserShip"})
        WriteFile(templates / "PlayerShips" / (std::string(ship) + ".json"), Json{{"name", ship}}.dump());
    Json cards = Json::array();
    for (const auto& card : DefaultCards) cards.push_back("Cards/" + card);
    Json defaults{{"name", "DefaultsManager"},
                  {"components",
                   Json::array({{{"type", "DefaultsManager"}, {"OwnedCards", cards}, {"StartingCredits", 500}},
                                {{"type", "Deck"}, {"Cards", cards}}})}};
    WriteFile(templates / "DefaultsManager.json", defaults.dump(2));
    // The card texts of the catalogue the card manager makes itself (the default cards).
    Json cardText{{"Cards", Json::array()}};
    for (const auto& card : DefaultCards) cardText["Cards"].push_back({{"id", card}, {"title", card}, {"description", card}});
    WriteFile(std::filesystem::path(folder) / "text" / "CardData.json", cardText.dump());
}

void HubFixture::SetUp() {
    Log::SetEcho(false);
    Log::Clear();
    // mkdtemp overwrites the six X characters in place with a unique suffix, so the pattern has to
    // be a writable string.
    std::string pattern = ::testing::TempDir() + "/backend-XXXXXX";
    DataDir = mkdtemp(pattern.data());
    AppDataFolder::SetOverride(DataDir);
    ResetManagers();
    PlayFabSettings::Shared() = PlayFabSettings{};
    // The factory captures this fixture, so TearDown must clear it before the fixture is
    // destroyed.
    PlayFabManager::SetTransportFactory([this](const PlayFabSettings&) { return Service.MakeTransport(); });
    WriteContent(DataDir + "/content");
    NewEngine();
}

void HubFixture::NewEngine() {
    // The old engine is destroyed before the new one is built; the assignment below alone would
    // let both exist for a moment.
    GameEngine.reset();
    EngineOptions options;
    options.DataDir = DataDir;
    options.ContentDir = DataDir + "/content";
    options.FixedDeltaTime = 1.0 / FramesPerSecond;
    GameEngine = std::make_unique<Engine>(options);
}

void HubFixture::TearDown() {
    GameEngine.reset();
    ResetManagers();
    PlayFabManager::SetTransportFactory({});
    AppDataFolder::SetOverride("");
    // The overload taking an error code keeps a failed cleanup from throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(DataDir, ignored);
}

void HubFixture::ResetManagers() { PlayerJourney::ForgetProcessManagers(); }

void HubFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) GameEngine->Step();
}

AccountManager& HubFixture::StartAccount(const std::string& username, const std::string& password) {
    AccountManager* account = AccountManager::Instance();
    // The manager gets its first frame before the login is entered; an empty user name leaves the
    // account as it started.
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
    // Eight frames are allowed for the login and the player data read. The checks below do not
    // stop the test, so the hub is returned even if one fails.
    Frames(8);
    EXPECT_TRUE(hub.IsInitialized());
    EXPECT_TRUE(hub.ReceivedPlayerData);
    EXPECT_EQ(hub.CurrentRequest, nullptr);
    return hub;
}

std::vector<std::string> HubFixture::ErrorLog() const {
    std::vector<std::string> errors;
    // SetUp cleared the log, so entries from earlier tests do not appear here.
    for (const auto& entry : Log::Entries())
        if (entry.Level == LogLevel::Error) errors.push_back(entry.Text);
    return errors;
}

}  // namespace deckstar::testing
