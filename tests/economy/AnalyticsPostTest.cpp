// Analytics events posted to an HTTP endpoint, received by a real local server.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "EconomyFixture.h"
#include "platform/util/Log.h"
#include "profile/AnalyticsEventLog.h"
#include "profile/AnalyticsManager.h"
#include "profile/AnalyticsUploader.h"

namespace deckstar::testing {
namespace {

using namespace std::chrono_literals;

// A local endpoint that answers the first FailFirst posts with 503 and keeps the events of the rest.
struct Endpoint {
    explicit Endpoint(int failFirst = 0) : FailFirst(failFirst) {
        Server.Post("/events", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(Mutex);
            ++Posts;
            if (Posts <= FailFirst) {
                response.status = 503;
                return;
            }
            nlohmann::json batch = nlohmann::json::parse(request.body);
            for (auto& event : batch) Events.push_back(event);
            ContentTypes.push_back(request.get_header_value("Content-Type"));
            response.status = 204;
        });
        Server.set_keep_alive_timeout(1);
        Port = Server.bind_to_any_port("127.0.0.1");
        Thread = std::thread([this] { Server.listen_after_bind(); });
        while (!Server.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~Endpoint() {
        Server.stop();
        Thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(Port) + "/events"; }
    std::vector<std::string> Names() {
        std::lock_guard lock(Mutex);
        std::vector<std::string> names;
        for (const auto& event : Events) names.push_back(event["event"]);
        return names;
    }
    bool WaitFor(size_t count, std::chrono::milliseconds limit = 10s) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (Names().size() < count)
            if (std::chrono::steady_clock::now() > until) return false;
            else std::this_thread::sleep_for(10ms);
        return true;
    }

    httplib::Server Server;
    int Port = 0;
    int FailFirst;
    int Posts = 0;
    std::mutex Mutex;
    std::vector<nlohmann::json> Events;
    std::vector<std::string> ContentTypes;
    std::thread Thread;
};

size_t FileLines(const std::string& path) {
    std::ifstream in(path);
    size_t count = 0;
    for (std::string line; std::getline(in, line);) ++count;
    return count;
}

using AnalyticsPostTest = EconomyFixture;

TEST_F(AnalyticsPostTest, TheDataFoldersSettingSendsTheEventsToTheEndpointAndTheFileStillGetsThem) {
    Endpoint endpoint;
    std::ofstream(DataDir + "/analytics.json") << nlohmann::json{{"Endpoint", endpoint.Url()}}.dump();
    AnalyticsManager::ResetClassState();
    AnalyticsManager::ReportLevelStarted(LevelManager::LevelLength::Short, LevelManager::LevelDifficulty::Easy);
    AnalyticsManager::ReportVisitScreen("Shop");
    AnalyticsManager::Flush();
    const size_t lines = FileLines(DataDir + "/analytics.jsonl");
    ASSERT_TRUE(endpoint.WaitFor(lines)) << endpoint.Names().size() << " of " << lines;
    std::vector<std::string> names = endpoint.Names();
    EXPECT_EQ(names.front(), "level_start");
    EXPECT_EQ(names.back(), "screen_visit");
    EXPECT_EQ(names.size(), lines);
    std::lock_guard lock(endpoint.Mutex);
    EXPECT_EQ(endpoint.Events.back()["params"]["screen_name"], "Shop");
    EXPECT_EQ(endpoint.Events.back()["run"], AnalyticsManager::Events().RunId());
    EXPECT_EQ(endpoint.ContentTypes.front(), "application/json");
}

TEST_F(AnalyticsPostTest, AFailingEndpointIsLoggedOnceAndTheEventsArePostedWhenItTakesThemAgain) {
    Endpoint endpoint(2);  // two failed posts: the retries wait one, then two seconds
    {
        AnalyticsEventLog log(DataDir + "/events.jsonl", 100, std::make_unique<AnalyticsUploader>(endpoint.Url(), 2.0));
        log.Send("first", {});
        log.Flush();
        // The file never waits for the endpoint.
        EXPECT_EQ(FileLines(DataDir + "/events.jsonl"), 1u);
        std::this_thread::sleep_for(200ms);
        log.Send("second", {});
        log.Flush();
        EXPECT_EQ(FileLines(DataDir + "/events.jsonl"), 2u);
        ASSERT_TRUE(endpoint.WaitFor(2, 15s));
    }
    EXPECT_EQ(endpoint.Names(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(endpoint.Posts, 3);
    size_t warnings = 0;
    for (const LogEntry& entry : Log::Entries())
        if (entry.Level == LogLevel::Warning && entry.Text.find("could not be posted") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1u);
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "posted to http://127.0.0.1:" + std::to_string(endpoint.Port) + "/events again"));
}

TEST_F(AnalyticsPostTest, AnUnreachableEndpointNeitherHoldsUpTheFileNorTheEnd) {
    int port = 0;
    {
        Endpoint gone;  // a port that was just free: nothing listens there afterwards
        port = gone.Port;
    }
    const std::string url = "http://user:secret@127.0.0.1:" + std::to_string(port) + "/events?key=secret";
    {
        AnalyticsEventLog log(DataDir + "/events.jsonl", 100, std::make_unique<AnalyticsUploader>(url, 2.0));
        for (int i = 0; i < 3; ++i) log.Send("event", {{"i", i}});
        log.Flush();
        EXPECT_EQ(FileLines(DataDir + "/events.jsonl"), 3u);
    }
    for (const LogEntry& entry : Log::Entries()) EXPECT_EQ(entry.Text.find("secret"), std::string::npos) << entry.Text;
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "could not be posted to http://127.0.0.1:"));
}

}  // namespace
}  // namespace deckstar::testing
