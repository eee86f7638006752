/*
 * Builds and removes the world each card test runs in. SetUp makes a temporary folder, resets the
 * process-wide managers, installs a transport that never replies, writes a small content tree and
 * only then starts the engine on it. The order matters, since the engine and the managers read
 * their content and transport from what was set up before. TearDown takes the engine down first
 * and then undoes the process-wide settings, so nothing carries over into the next test.
 */
#include "CardsFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "backend/PlayFabManager.h"
#include "cards/CardManager.h"
#include "platform/net/PlayFabSettings.h"
#include "platform/net/ServiceTransport.h"
#include "platform/services/AppDataFolder.h"
#include "platform/util/Log.h"
#include "profile/DefaultsManager.h"
#include "profile/InventoryManager.h"
#include "profile/PlayerJourney.h"

namespace deckstar::test {

namespace {

using Json = nlohmann::json;

// Drops the reply handler uncalled, so a request gets neither a result nor an error.
struct Silent : ServiceTransport {
    void Send(ServiceCall, ReplyHandler) override {}
};

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream(path) << text;
}

void ResetManagers() { PlayerJourney::ForgetProcessManagers(); }

}  // namespace

void CardsFixture::WriteContent() {
    const std::filesystem::path root(Folder + "/content");
    const std::vector<std::pair<const char*, int>> cards = {
        {"DeflectBullet", 3}, {"HomingShot", 2},   {"HomingTripleShot", 5}, {"IncreaseBulletSize", 4},
        {"IncreaseFireRate", 3}, {"Missile", 2},   {"RestoreShield", 4},    {"TeleportShip", 1},
        {"SpawnTurret", 6},   {"CounterMeasures", 3}};
    Json text{{"Cards", Json::array()}};
    for (const auto& [id, cost] : cards) {
        Json components = Json::array({{{"type", "Card"}, {"EnergyCost", cost}, {"Icon", std::string("Card") + id}}});
        // Only these two get an ability component, whose type name equals the card id; the others
        // are cards without one.
        if (std::string(id) == "RestoreShield" || std::string(id) == "TeleportShip") components.push_back({{"type", id}});
        WriteFile(root / "templates" / "Cards" / (std::string(id) + ".json"),
                  Json{{"name", id}, {"components", components}}.dump());
        text["Cards"].push_back({{"id", id}, {"title", std::string(id) + " title"}, {"description", "text"}});
    }
    Json owned = Json::array();
    for (const auto& card : DefaultCards) owned.push_back("Cards/" + card);
    // The same list serves as the owned cards and as the deck, so a test that changes DefaultCards
    // before SetUp changes both.
    Json defaults{{"name", "DefaultsManager"},
                  {"components", Json::array({{{"type", "DefaultsManager"}, {"OwnedCards", owned}, {"StartingCredits", 500}},
                                              {{"type", "Deck"}, {"Cards", owned}}})}};
    WriteFile(root / "templates" / "DefaultsManager.json", defaults.dump());
    WriteFile(root / "text" / "CardData.json", text.dump());
    WriteFile(root / "scenes" / "Level.json", R"({"objects": [{"name": "Marker"}]})");
}

void CardsFixture::SetUp() {
    Log::SetEcho(false);
    Log::Clear();
    std::string pattern = ::testing::TempDir() + "/cards-XXXXXX";
    // mkdtemp writes the unique name into the pattern itself, which is why it is a writable
    // string.
    Folder = mkdtemp(pattern.data());
    AppDataFolder::SetOverride(Folder);
    ResetManagers();
    // Must be in place before anything asks for the hub.
    PlayFabManager::SetTransportFactory([](const PlayFabSettings&) { return std::make_unique<Silent>(); });
    WriteContent();
    EngineOptions options;
    options.DataDir = Folder;
    options.ContentDir = Folder + "/content";
    // A fixed step makes a number of frames equal a known time: 60 frames are one second.
    options.FixedDeltaTime = 1.0 / FramesPerSecond;
    // A fixed seed keeps random choices the same from run to run.
    options.Seed = 7;
    GameEngine = std::make_unique<Engine>(options);
}

void CardsFixture::TearDown() {
    GameEngine.reset();
    ResetManagers();
    PlayFabManager::SetTransportFactory({});
    AppDataFolder::SetOverride("");
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
}

void CardsFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) GameEngine->Step();
}

// In the order they were logged, which the catalogue tests compare exactly.
std::vector<std::string> CardsFixture::Warnings() {
    std::vector<std::string> out;
    for (const auto& entry : Log::Entries())
        if (entry.Level == LogLevel::Warning) out.push_back(entry.Text);
    return out;
}

}  // namespace deckstar::test
