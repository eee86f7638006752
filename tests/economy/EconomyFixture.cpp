/*
 * Extends the hub fixture with two ships, a matching catalogue text and economy managers that are
 * reset around each test. SetUp writes the files and only then makes a new engine, and TearDown
 * resets the managers before the base cleans up. ScriptResults queues function results that later
 * cloud calls are answered with, in order.
 */
#include "EconomyFixture.h"

#include <filesystem>
#include <fstream>

#include "profile/AnalyticsManager.h"
#include "profile/GlobalDataManager.h"

namespace deckstar::testing {

void EconomyFixture::SetUp() {
    HubFixture::SetUp();
    GlobalDataManager::ResetClassState();
    AnalyticsManager::ResetClassState();
    // The templates folder has to exist once the base set-up is done, since ofstream creates no
    // folders.
    const std::filesystem::path templates = std::filesystem::path(DataDir) / "content" / "templates" / "PlayerShips";
    for (const char* ship : {"BaseShip", "LaserShip"})
        std::ofstream(templates / (std::string(ship) + ".json"))
            << Json{{"name", ship}, {"components", Json::array({{{"type", "PlayerShip"}}})}}.dump();
    WriteShipData(Json{{"playerships",
                        Json::array({{{"id", "BaseShip"}, {"title", "Base"}, {"description", "The first ship"}},
                                     {{"id", "LaserShip"}, {"title", "Laser"}, {"description", "The second"}}})}}
                      .dump());
    // The engine comes last, so that it starts with the templates and the text already on disk.
    NewEngine();
}

void EconomyFixture::TearDown() {
    // The events file is written before the data folder goes.
    AnalyticsManager::ResetClassState();
    GlobalDataManager::ResetClassState();
    HubFixture::TearDown();
}

void EconomyFixture::WriteShipData(const std::string& text) {
    const std::filesystem::path folder = std::filesystem::path(DataDir) / "content" / "text";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "ShipData.json") << text;
}

void EconomyFixture::ScriptResults(std::vector<Json> results) {
    // Each result is wrapped as a whole service reply, because Script takes replies and not bare
    // function results.
    std::vector<ServiceReply> replies;
    for (const Json& result : results) replies.push_back(FakeService::FunctionResult(result));
    Service.Script("/Client/ExecuteCloudScript", std::move(replies));
}

std::vector<std::string> EconomyFixture::PathsAfterLogin() const {
    std::vector<std::string> paths = Service.Paths();
    paths.erase(paths.begin(), paths.begin() + static_cast<long>(std::min(loginCalls_, paths.size())));
    return paths;
}

}  // namespace deckstar::testing
