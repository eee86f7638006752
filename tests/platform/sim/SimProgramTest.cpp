// The real deckstar-sim program, started as a new user would start it.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace deckstar::test {
namespace {

using json = nlohmann::json;

const std::string Fixtures = DECKSTAR_TEST_FIXTURES;
const std::string Program = std::string(DECKSTAR_BINARY_DIR) + "/apps/deckstar-sim";

struct Outcome {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class SimProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(Program)) << Program << " is not built";
        scratch = std::filesystem::temp_directory_path() /
                  ("deckstar-sim-test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(scratch);
    }
    void TearDown() override { std::filesystem::remove_all(scratch); }

    Outcome Run(const std::vector<std::string>& args) {
        std::string command = Quote(Program);
        for (const auto& a : args) command += " " + Quote(a);
        command += " >" + Quote((scratch / "out").string()) + " 2>" + Quote((scratch / "err").string());
        int status = std::system(command.c_str());
        Outcome o;
        o.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.Out = ReadAll(scratch / "out");
        o.Err = ReadAll(scratch / "err");
        return o;
    }
    std::vector<std::string> Content(std::vector<std::string> args) {
        args.insert(args.begin(), {"--content", Fixtures + "/content", "--data-dir", (scratch / "data").string()});
        return args;
    }

    std::filesystem::path scratch;
};

TEST_F(SimProgramTest, WritesTheReportToStdoutOrAFile) {
    Outcome o = Run(Content({"--frames", "30", "--seed", "3", "--report", "-"}));
    ASSERT_EQ(o.ExitCode, 0) << o.Err;
    json report = json::parse(o.Out);
    EXPECT_EQ(report["scene"], "Orbit");
    EXPECT_EQ(report["frames"], 30);
    EXPECT_NEAR(report["game_seconds"].get<double>(), 0.5, 1e-9);
    for (const char* key : {"wall_seconds", "state_hash", "objects", "contact_reports"})
        EXPECT_TRUE(report.contains(key)) << key;
    for (const char* level : {"info", "warning", "error"}) EXPECT_TRUE(report["log"].contains(level)) << level;

    const std::string file = (scratch / "report.json").string();
    o = Run(Content({"--seconds", "0.5", "--seed", "3", "--report", file}));
    ASSERT_EQ(o.ExitCode, 0) << o.Err;
    EXPECT_EQ(o.Out, "");
    json fromFile = json::parse(ReadAll(file));
    for (const char* wallClock : {"wall_seconds", "game_seconds_per_wall_second"}) {
        fromFile.erase(wallClock);
        report.erase(wallClock);
    }
    EXPECT_EQ(fromFile, report);  // same seed, same run
}

// The shipped content: the first scene starts, and the demo scene runs clean and lively.
TEST_F(SimProgramTest, ShippedContentRuns) {
    Outcome first = Run({"--frames", "10", "--data-dir", (scratch / "data").string(), "--report", "-"});
    ASSERT_EQ(first.ExitCode, 0) << first.Err;
    EXPECT_EQ(json::parse(first.Out)["frames"], 10);

    Outcome demo = Run({"--scene", "Demo", "--seconds", "5", "--seed", "1", "--report", "-"});
    ASSERT_EQ(demo.ExitCode, 0) << demo.Err;
    json report = json::parse(demo.Out);
    EXPECT_EQ(report["log"]["error"], 0);
    EXPECT_EQ(report["log"]["warning"], 0);
    EXPECT_GT(report["contact_reports"].get<int>(), 0);
}

// A short easy level played headless to its end on the shipped content, with the report's
// figures of the run agreeing with each other.
TEST_F(SimProgramTest, EasyShortLevelPlayedToItsEnd) {
    const std::string file = (scratch / "report.json").string();
    Outcome o = Run({"--data-dir", (scratch / "data").string(), "--mission", "Easy:Short", "--seed", "1",
                     "--until-end", "--report", file});
    ASSERT_EQ(o.ExitCode, 0) << o.Err;
    EXPECT_EQ(o.Out.rfind("completed after ", 0), 0u) << o.Out;  // the one-line outcome
    json report = json::parse(ReadAll(file));
    EXPECT_EQ(report["outcome"], "completed");
    EXPECT_EQ(report["ended"], true);
    EXPECT_EQ(report["waves"]["current"], report["waves"]["total"]);
    EXPECT_GT(report["enemies"]["spawned"].get<int>(), 0);
    EXPECT_EQ(report["enemies"]["destroyed"], report["enemies"]["spawned"]);
    EXPECT_EQ(report["levelReports"].back()["name"], "LevelComplete");

    const json& player = report["player"];
    EXPECT_EQ(player["alive"], true);
    EXPECT_GT(player["hull"].get<int>(), 0);
    EXPECT_GE(player["shield"].get<int>(), 0);

    // Every kill is a hull hit on an enemy; what was dealt and taken adds up by kind.
    const json& damage = report["damage"];
    const int killed = damage["enemies_killed"].get<int>();
    EXPECT_GT(killed, 0);
    EXPECT_LE(killed, report["enemies"]["destroyed"].get<int>());
    EXPECT_GE(damage["dealt"]["hits"].get<int>(), killed);
    EXPECT_GE(damage["dealt"]["hull"].get<int>(), killed);
    for (const char* side : {"dealt", "taken"})
        for (const char* key : {"hits", "shield", "hull"}) EXPECT_GE(damage[side][key].get<int>(), 0) << side << key;

    const json& shots = report["shots"];
    int byGun = 0;
    for (const auto& [kind, count] : shots["by_gun"].items()) byGun += count.get<int>();
    EXPECT_EQ(byGun, shots["total"].get<int>());
    EXPECT_GT(shots["total"].get<int>(), 0);
    EXPECT_GT(report["projectiles"]["peak_alive"].get<int>(), 0);
    EXPECT_GT(report["game_seconds_per_wall_second"].get<double>(), 0.0);
    EXPECT_FALSE(report.contains("cards"));  // no autoplay
    EXPECT_EQ(report["drawn"], false);
}

// Autoplay plays dealt cards and counts them; a level still running at the cap says so.
TEST_F(SimProgramTest, AutoplayCountsCardsAndTheCapIsReported) {
    Outcome o = Run({"--data-dir", (scratch / "data").string(), "--mission", "Hard:Long", "--seed", "2",
                     "--until-end", "--seconds", "30", "--autoplay", "--report", "-"});
    ASSERT_EQ(o.ExitCode, 3) << o.Err;  // a long level lasts longer than 30 s
    EXPECT_NE(o.Err.find("deckstar-sim: the level did not end within the cap of 30 game seconds"),
              std::string::npos)
        << o.Err;
    json report = json::parse(o.Out);  // the report is still written
    EXPECT_EQ(report["outcome"], "running");
    EXPECT_EQ(report["ended"], false);
    EXPECT_NEAR(report["game_seconds"].get<double>(), 30.0, 0.1);

    const json& cards = report["cards"];
    const int played = cards["played"].get<int>();
    EXPECT_GT(played, 0);
    EXPECT_GE(cards["refused"].get<int>(), 0);
    const std::vector<std::string> abilities = {"DeflectBullet", "HomingShot", "HomingTripleShot", "IncreaseBulletSize",
                                                "IncreaseFireRate", "Missile", "RestoreShield", "TeleportShip",
                                                "SpawnTurret", "CounterMeasures"};
    int byAbility = 0;
    for (const auto& [ability, count] : cards["by_ability"].items()) {
        EXPECT_NE(std::find(abilities.begin(), abilities.end(), ability), abilities.end()) << ability;
        byAbility += count.get<int>();
    }
    EXPECT_EQ(byAbility, played);

    // Playing cards never keeps a level from ending (a teleport played at every chance would
    // hold the ship still for good).
    o = Run({"--data-dir", (scratch / "data").string(), "--mission", "Easy:Short", "--seed", "1", "--until-end",
             "--autoplay", "--report", "-"});
    ASSERT_EQ(o.ExitCode, 0) << o.Err;
    report = json::parse(o.Out);
    EXPECT_EQ(report["outcome"], "completed");
    EXPECT_GT(report["cards"]["played"].get<int>(), 0);
}

// A seeded level run with the embedded local service repeats exactly: the login and player-data
// answers reach the run on the same frames whatever the service's speed, so the same level is
// generated and flown. Each run is a new player in a new data folder.
TEST_F(SimProgramTest, SeededLevelRunsWithTheLocalServiceRepeat) {
    std::vector<json> reports;
    for (const char* folder : {"first", "second"}) {
        const std::string file = (scratch / (std::string(folder) + ".json")).string();
        Outcome o = Run({"--data-dir", (scratch / folder).string(), "--mission", "Hard:Long", "--seed", "5",
                         "--until-end", "--seconds", "20", "--autoplay", "--report", file});
        ASSERT_EQ(o.ExitCode, 3) << o.Err;  // still running at the cap
        reports.push_back(json::parse(ReadAll(file)));
        json& report = reports.back();
        EXPECT_EQ(report["backend_in_step"], true);
        // The run used the embedded service, with its database in the run's data folder.
        EXPECT_TRUE(std::filesystem::exists(scratch / folder / "service.sqlite")) << folder;
        for (const char* key : {"wall_seconds", "game_seconds_per_wall_second"}) report.erase(key);
    }
    const json& first = reports[0];
    const json& second = reports[1];
    EXPECT_EQ(first["state_hash"], second["state_hash"]);
    for (const char* key : {"frames", "waves", "enemies", "player", "damage", "shots", "cards", "projectiles"})
        EXPECT_EQ(first[key], second[key]) << key;
    EXPECT_GT(first["enemies"]["spawned"].get<int>(), 0);
    EXPECT_EQ(first.dump(), second.dump());  // and every other figure of the report
}

TEST_F(SimProgramTest, HelpAndVersion) {
    Outcome help = Run({"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    for (const char* option : {"--scene", "--dt", "--frames", "--seconds", "--seed", "--content", "--data-dir",
                               "--report", "--mission", "--dump-waves"})
        EXPECT_NE(help.Out.find(option), std::string::npos) << option;
    Outcome version = Run({"--version"});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Out.rfind("deckstar-sim ", 0), 0u) << version.Out;
}

TEST_F(SimProgramTest, UsageErrorsExitWithTwoAndAMessage) {
    struct Case {
        std::vector<std::string> Args;
        const char* Message;
    };
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--frames", "ten"}, "--frames"},
        {Content({"--scene", "Nowhere"}), "no scene \"Nowhere\""},
        {Content({"--mission", "Regular:Forever"}), "bad mission \"Regular:Forever\""},
        {Content({"--mission", "Hard:Short"}), "GameScene"},  // the fixture content has no level
        {Content({"--dump-waves", "2"}), "GameScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.back());
        Outcome o = Run(c.Args);
        EXPECT_EQ(o.ExitCode, 2);
        EXPECT_EQ(o.Out, "");
        EXPECT_NE(o.Err.find("deckstar-sim: "), std::string::npos) << o.Err;
        EXPECT_NE(o.Err.find(c.Message), std::string::npos) << o.Err;
    }
}

TEST_F(SimProgramTest, BrokenSceneAndUnwritableReportFailWithOne) {
    Outcome broken = Run(Content({"--scene", "Broken", "--report", "-"}));
    EXPECT_EQ(broken.ExitCode, 1);
    EXPECT_NE(broken.Err.find("content/scenes/Broken.json"), std::string::npos) << broken.Err;
    Outcome unwritable = Run(Content({"--frames", "1", "--report", (scratch / "no" / "such" / "r.json").string()}));
    EXPECT_EQ(unwritable.ExitCode, 1);
    EXPECT_NE(unwritable.Err.find("cannot write the report"), std::string::npos) << unwritable.Err;
}

}  // namespace
}  // namespace deckstar::test
