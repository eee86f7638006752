// The player journey against the real embedded local service, as the class and as the
// simulator's --journey.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/EmbeddedService.h"
#include "backend/PlayFabManager.h"
#include "platform/net/PlayFabSettings.h"
#include "platform/util/Log.h"
#include "profile/AnalyticsManager.h"
#include "profile/PlayerJourney.h"

namespace deckstar::testing {
namespace {

namespace fs = std::filesystem;

// Both paths come from the build, so the tests do not depend on the folder they are started in.
const std::string Content = DECKSTAR_DEFAULT_CONTENT_DIR;
const std::string Sim = std::string(DECKSTAR_BINARY_DIR) + "/apps/deckstar-sim";

// Gives each test its own folder and a process without leftovers, and offers two ways to run the
// journey: Journey calls the class here, and RunSim starts the simulator as a separate program.
struct PlayerJourneyTest : ::testing::Test {
    void SetUp() override {
        // The process id and the test name keep runs side by side apart. A folder left by an
        // earlier process with the same id is removed first.
        Folder = fs::temp_directory_path() / ("deckstar-journey-test-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        PlayerJourney::ForgetProcessManagers();
        // Transport and settings are shared by the whole process, and other tests here replace
        // them, so both go back to their defaults.
        PlayFabManager::SetTransportFactory({});
        PlayFabSettings::Shared() = PlayFabSettings{};
        Log::Clear();
        Log::SetEcho(false);
    }
    void TearDown() override {
        Log::SetEcho(true);
        // The service is stopped before the folder is removed, because its data lies inside it.
        EmbeddedService::Stop();
        PlayFabSettings::SetEmbeddedServiceStarter({});
        fs::remove_all(Folder);
    }
    // Service and journey get the same data folder. The fixed seed keeps the flights the same from
    // run to run, and the cap limits the game time of a level, 1800 seconds being half an hour.
    PlayerJourney::Result Journey(const fs::path& data, double levelSecondsCap = 1800.0) {
        EmbeddedService::Configure(data.string());
        PlayerJourney::Options options;
        options.ContentDir = Content;
        options.DataDir = data.string();
        options.Seed = 1;
        options.LevelSecondsCap = levelSecondsCap;
        return PlayerJourney(options).Run();
    }
    struct Outcome {
        int ExitCode = -1;
        std::string Out, Err;
    };
    Outcome RunSim(const std::string& args) {
        // std::system gives back only a status, so the output goes through two files. The next run
        // overwrites them, which is why they are read into strings before returning.
        const fs::path out = Folder / "out", err = Folder / "err";
        int status = std::system((Sim + " " + args + " >" + out.string() + " 2>" + err.string()).c_str());
        auto read = [](const fs::path& path) {
            std::ifstream in(path);
            std::ostringstream text;
            text << in.rdbuf();
            return text.str();
        };
        // The exit code counts only if the program ended by itself; one ended by a signal gives
        // -1.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(out), read(err)};
    }
    fs::path Folder;
};

// Every step's change of the balance, computed here from the title prices rather than taken
// from the journey's own checks.
TEST_F(PlayerJourneyTest, AFreshPlayerGoesThroughEveryStepAndTheNumbersAddUp) {
    const PlayerJourney::Result result = Journey(Folder / "data");
    ASSERT_TRUE(result.Ok) << result.FailedStep << ": " << result.Message;

    const nlohmann::json title = nlohmann::json::parse(std::ifstream(Content + "/../service/config/title.json"));
    // The title data holds its prices as text, so they are converted here, while StartingCredits
    // further down is a plain number.
    auto price = [&](const char* key) { return std::stoi(title["TitleData"][key].get<std::string>()); };
    const int reward = 100;  // Easy Short in the game's reward table
    std::vector<std::string> names;
    // Starts as an empty state, so the first step's change is measured from there. That is why the
    // login step is left out of the check for no change.
    PlayerJourney::State before;
    int earnedRewards = 0;
    for (const PlayerJourney::Step& step : result.Steps) {
        names.push_back(step.Name);
        const int delta = step.After.Credits - before.Credits;
        // Compares with the step before: what was pending there has to be exactly what the balance
        // gains.
        if (step.Name == "pending credits claimed") EXPECT_EQ(delta, before.PendingCredits);
        else if (step.Name.rfind("earn for ", 0) == 0) {
            EXPECT_GT(delta, 0);
            EXPECT_EQ(delta % reward, 0) << step.Name;
            earnedRewards += delta / reward;
        } else if (step.Name.rfind("card ", 0) == 0) EXPECT_EQ(delta, -price("AbilityUnlockCost"));
        else if (step.Name == "loot box bought") EXPECT_EQ(delta, -price("LootBoxCost"));
        else if (step.Name == "ship LaserShip unlocked") EXPECT_EQ(delta, -price("InitialShipUnlockCost"));
        else if (step.Name != "launch, device login") { EXPECT_EQ(delta, 0) << step.Name; }
        if (step.Name == "mission reward awarded") { EXPECT_EQ(step.After.PendingCredits, reward); }
        before = step.After;
    }
    const std::vector<std::string> expected = {"launch, device login", "new-player defaults", "mission Easy Short flown",
                                               "mission reward awarded", "pending credits claimed"};
    // Only the first five steps and the last are pinned by name. The size check comes first, so
    // that taking five names cannot run past the end.
    ASSERT_GE(names.size(), expected.size() + 6);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5), expected);
    EXPECT_EQ(names.back(), "second launch");

    // Steps[1] is the new-player defaults, as the list of expected names has just confirmed.
    const PlayerJourney::State& first = result.Steps[1].After;
    const PlayerJourney::State& last = result.Steps.back().After;
    // The 1 is the first mission's reward and earnedRewards the later ones. With a start of 500
    // and prices of 250, 400 and 1000, eleven later rewards give 500 + 1200 - 1650 = 50.
    EXPECT_EQ(last.Credits, title["Defaults"]["StartingCredits"].get<int>() + reward * (1 + earnedRewards) -
                                price("AbilityUnlockCost") - price("LootBoxCost") - price("InitialShipUnlockCost"));
    EXPECT_EQ(last.PendingCredits, 0);
    EXPECT_EQ(last.OwnedCards.size(), first.OwnedCards.size() + 2);  // one unlocked, one from the box
    EXPECT_EQ(last.OwnedShips, (std::vector<std::string>{"BaseShip", "LaserShip"}));
    EXPECT_EQ(last.SelectedShip, "LaserShip");
    EXPECT_EQ(last.LootBoxes, 0);
    EXPECT_EQ(last.PlayerId, first.PlayerId);
}

TEST_F(PlayerJourneyTest, AStepThatDoesNotDoWhatItShouldEndsTheJourneyThere) {
    // Easy Short takes about a minute of game time: one second is not enough.
    const PlayerJourney::Result result = Journey(Folder / "data", 1.0);
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.FailedStep, "mission Easy Short flown");
    EXPECT_NE(result.Message.find("did not end within 1 s"), std::string::npos) << result.Message;
    // The step that failed is kept as the last entry with Ok false, and no step after it is run.
    ASSERT_EQ(result.Steps.size(), 3u);
    EXPECT_TRUE(result.Steps[1].Ok);
    EXPECT_FALSE(result.Steps[2].Ok);
}

TEST_F(PlayerJourneyTest, TheSimulatorRunsTheJourneyAndPrintsTheRunsEvents) {
    ASSERT_TRUE(fs::exists(Sim)) << Sim << " is not built";
    Outcome journey = RunSim("--journey --seed 1");
    EXPECT_EQ(journey.ExitCode, 0) << journey.Out << journey.Err;
    EXPECT_NE(journey.Out.find("Journey complete"), std::string::npos) << journey.Out;
    EXPECT_NE(journey.Out.find("second launch"), std::string::npos) << journey.Out;

    fs::create_directories(Folder / "used");
    // One file is enough to make the folder count as used, and the simulator then has to refuse
    // with exit code 2 and not play over it.
    std::ofstream(Folder / "used" / "user.dat") << "x";
    Outcome used = RunSim("--journey --data-dir " + (Folder / "used").string());
    EXPECT_EQ(used.ExitCode, 2);
    EXPECT_NE(used.Err.find("must be new or empty"), std::string::npos) << used.Err;

    // --events: one JSON object a line for each event, in the order sent.
    Outcome events = RunSim("--mission Easy:Short --seconds 1 --events --data-dir " + (Folder / "events").string());
    ASSERT_EQ(events.ExitCode, 0) << events.Err;
    std::vector<std::string> names;
    std::istringstream lines(events.Out);
    for (std::string line; std::getline(lines, line);) {
        // With exceptions turned off, a line that is not JSON gives a discarded value, which is no
        // object, so other output between the events is passed over.
        nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object() && event.contains("event")) names.push_back(event["event"]);
    }
    ASSERT_FALSE(names.empty()) << events.Out;
    EXPECT_EQ(names.front(), "level_start");
    // One second is enough for the level start and the card loads only, so every name but the
    // first has to be card_loaded.
    EXPECT_EQ(std::count(names.begin(), names.end(), "card_loaded"), static_cast<long>(names.size() - 1));
}

}  // namespace
}  // namespace deckstar::testing
