/*
 * Runs simulations inside the test process on the fixture content and checks the exit code, error
 * text and JSON report they return, then checks how command lines become options. Most tests take
 * the fixture's default options, change what they are about and pass them to Run; tests that need
 * a hook build their own Simulation and set BeforeFirstFrame or Finished before running it.
 * Figures that depend on real time have to be removed before two reports can be compared.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameConfig.h"
#include "platform/core/SceneManager.h"
#include "platform/sim/ContactCounter.h"
#include "platform/sim/SimCommandLine.h"
#include "platform/sim/Simulation.h"
#include "platform/util/Log.h"

namespace deckstar::test {
namespace {

using json = nlohmann::json;

const std::string Fixtures = DECKSTAR_TEST_FIXTURES;

class SimulationTest : public ::testing::Test {
protected:
    // Some tests log warnings and errors on purpose, so the echo is off while they run. The
    // setting is static and outlives the fixture, so TearDown has to switch it back on for later
    // tests.
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }

    // An empty scene name selects the first scene of the content, and std::nullopt gives a run
    // without a seed. The 240 frames last 4 seconds at the default step of 1/60 s.
    static SimOptions Options(std::string scene = "", std::optional<uint64_t> seed = 7) {
        SimOptions o;
        o.ContentDir = Fixtures + "/content";
        o.Scene = std::move(scene);
        o.Seed = seed;
        o.Frames = 240;
        return o;
    }
    static Simulation::Result Run(const SimOptions& o) { return Simulation(o).Run(); }
};

TEST_F(SimulationTest, ReportHasTheRunsFigures) {
    SimOptions o = Options();
    // The helper sets Frames, so it is cleared to let Seconds decide the length: 2.0 s at 0.25 s a
    // frame gives the 8 frames expected below. A step of 0.25 has an exact binary form, so the sum
    // of the steps is exactly 2.0.
    o.Frames.reset();
    o.Seconds = 2.0;
    o.DeltaTime = 0.25;
    Simulation::Result r = Run(o);
    ASSERT_EQ(r.ExitCode, Simulation::Ok) << r.Error;
    const json& report = r.Report;
    EXPECT_EQ(report["scene"], "Orbit");  // the first scene of content/game.json
    EXPECT_EQ(report["active_scene"], "Orbit");
    EXPECT_EQ(report["frames"], 8);
    EXPECT_DOUBLE_EQ(report["game_seconds"].get<double>(), 2.0);
    EXPECT_DOUBLE_EQ(report["dt"].get<double>(), 0.25);
    EXPECT_EQ(report["seed"], 7);
    EXPECT_GE(report["wall_seconds"].get<double>(), 0.0);
    EXPECT_GT(report["game_seconds_per_wall_second"].get<double>(), 0.0);
    EXPECT_FALSE(report.contains("ended"));  // no Finished test was set
    EXPECT_EQ(report["drawn"], true);
    EXPECT_EQ(report["objects"], 6);
    EXPECT_EQ(report["state_hash"].get<std::string>().size(), 16u);
    // The outer parentheses keep the commas inside the braces from being taken as separators of
    // the macro's arguments.
    EXPECT_EQ(report["log"], (json{{"info", 0}, {"warning", 0}, {"error", 0}}));
    EXPECT_TRUE(report.contains("contact_reports"));  // from the ContactCounter components
}

TEST_F(SimulationTest, SameSeedSameReportOtherSeedOtherState) {
    // The report is taken by value, so the caller's copy keeps its wall-clock figures. Those two
    // differ from run to run even when the simulated state is the same.
    auto withoutWallTime = [](json report) {
        report.erase("wall_seconds");
        report.erase("game_seconds_per_wall_second");
        return report;
    };
    json first = Run(Options()).Report;
    json second = Run(Options()).Report;
    EXPECT_EQ(withoutWallTime(first), withoutWallTime(second));
    EXPECT_GT(first["contact_reports"].get<int>(), 0);  // the drones do meet in 4 s

    // The hash must react to a different seed, and below to a run just one frame shorter, 239
    // instead of 240. Otherwise equal hashes would say little about equal runs.
    json other = Run(Options("", 8)).Report;
    EXPECT_NE(other["state_hash"], first["state_hash"]);
    SimOptions shorter = Options();
    shorter.Frames = 239;
    EXPECT_NE(Run(shorter).Report["state_hash"], first["state_hash"]);
    // Without a seed the key is still in the report, holding JSON null.
    EXPECT_EQ(Run(Options("", std::nullopt)).Report["seed"], nullptr);
}

TEST_F(SimulationTest, LogCountsIncludeWhatTheSceneWrites) {
    SimOptions o = Options();
    o.Frames = 3;
    Simulation sim(o);
    // Returning true lets the run go on. The hook's messages are part of the run's log counts, so
    // it must run after counting has begun.
    sim.BeforeFirstFrame = [](Engine&, std::string&) {
        Log::Warning("one");
        Log::Error("two");
        SceneManager::LoadScene("Broken");  // fails at the end of frame 1: one more error
        return true;
    };
    Simulation::Result r = sim.Run();
    ASSERT_EQ(r.ExitCode, Simulation::Ok) << r.Error;
    EXPECT_EQ(r.Report["log"]["warning"], 1);
    // One error is written by the hook and the other by the failed load. The failed load leaves
    // the current scene active, as the next check shows.
    EXPECT_EQ(r.Report["log"]["error"], 2);
    EXPECT_EQ(r.Report["active_scene"], "Orbit");
}

TEST_F(SimulationTest, RunsThatCannotStartSayWhy) {
    struct Case {
        const char* What;
        SimOptions Options;
        int ExitCode;
        const char* Message;
    };
    SimOptions noFirst = Options();
    noFirst.ContentDir = Fixtures + "/no-first";
    // Usage stands for a request that cannot be met, such as a missing scene or first-scene file;
    // Failed stands for a scene that is found but cannot be loaded. The broken scene's message
    // must also lead to the faulty field by its path inside the JSON.
    const Case cases[] = {
        {"unknown scene", Options("Nowhere"), Simulation::Usage, "no scene \"Nowhere\""},
        {"unsafe scene name", Options("../content/scenes/Orbit"), Simulation::Usage, "no scene"},
        {"broken scene", Options("Broken"), Simulation::Failed, "content/scenes/Broken.json: /objects/0/components/0/Axis"},
        {"no first scene", noFirst, Simulation::Usage, "content/game.json: no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Simulation::Result r = Run(c.Options);
        EXPECT_EQ(r.ExitCode, c.ExitCode);
        EXPECT_NE(r.Error.find(c.Message), std::string::npos) << r.Error;
        // A run that did not start leaves the report null, so callers must check ExitCode before
        // reading figures.
        EXPECT_TRUE(r.Report.is_null());
    }

    Simulation refused(Options());
    // Returning false stops the run before its first frame with the Usage code, and the text put
    // into error becomes the result's Error.
    refused.BeforeFirstFrame = [](Engine&, std::string& error) {
        error = "not today";
        return false;
    };
    Simulation::Result r = refused.Run();
    EXPECT_EQ(r.ExitCode, Simulation::Usage);
    EXPECT_EQ(r.Error, "not today");
}

TEST_F(SimulationTest, FinishedEndsTheRunEarly) {
    SimOptions o = Options();
    o.Frames = 100;
    Simulation sim(o);
    int asked = 0;
    // The condition is asked once a frame, so the tenth call returns true and the run stops at 10
    // of its 100 frames.
    sim.Finished = [&asked] { return ++asked == 10; };
    Simulation::Result r = sim.Run();
    ASSERT_EQ(r.ExitCode, Simulation::Ok) << r.Error;
    EXPECT_EQ(r.Report["frames"], 10);
    EXPECT_EQ(r.Report["ended"], true);

    sim.Finished = [] { return false; };  // never done: the frame count is the cap
    // The same Simulation runs a second time, and its frame count must start again from zero to
    // reach 100.
    r = sim.Run();
    EXPECT_EQ(r.Report["frames"], 100);
    EXPECT_EQ(r.Report["ended"], false);
}

TEST(GameConfig, FirstSceneComesFromGameJson) {
    std::string error;
    EXPECT_EQ(GameConfig::FirstScene(Fixtures + "/content", error), "Orbit");
    // Failure shows as an empty name, with the reason left in error.
    EXPECT_EQ(GameConfig::FirstScene(Fixtures + "/no-first", error), "");
    EXPECT_NE(error.find("content/game.json"), std::string::npos);
}

TEST(SimCommandLine, ParsesOptionsAndRefusesBadOnes) {
    // Two seconds at a step of 0.5 s make the 4 frames expected from FrameCount().
    auto ok = SimCommandLine::Parse({"--scene", "Demo", "--seconds", "2", "--dt", "0.5", "--seed", "42", "--mission",
                                     "Regular:Medium", "--dump-waves", "3", "--report", "-"});
    ASSERT_FALSE(ok.Exit) << ok.Output;
    EXPECT_EQ(ok.Options.Scene, "Demo");
    EXPECT_EQ(ok.Options.FrameCount(), 4);
    EXPECT_EQ(ok.Options.Seed, 42u);
    EXPECT_EQ(ok.Options.Mission, "Regular:Medium");
    EXPECT_EQ(ok.Options.DumpWaves, 3);
    EXPECT_EQ(ok.Options.ReportPath, "-");
    EXPECT_EQ(SimCommandLine::Parse({}).Options.FrameCount(), 60);  // one second at 1/60 s

    // A level played to its end: capped at 1800 game seconds unless --seconds says otherwise.
    auto untilEnd = SimCommandLine::Parse({"--mission", "Hard:Long", "--until-end", "--autoplay"});
    // Exit tells the caller to stop, print Output and return ExitCode; the options are meant for
    // use when it is false.
    ASSERT_FALSE(untilEnd.Exit) << untilEnd.Output;
    EXPECT_TRUE(untilEnd.Options.UntilEnd);
    EXPECT_TRUE(untilEnd.Options.Autoplay);
    EXPECT_EQ(untilEnd.Options.FrameCount(), 1800 * 60);
    EXPECT_EQ(SimCommandLine::Parse({"--mission", "Easy:Short", "--until-end", "--seconds", "300"})
                  .Options.FrameCount(),
              300 * 60);
    EXPECT_FALSE(SimCommandLine::Parse({"--mission", "Easy:Short"}).Options.UntilEnd);
    // Drawing: on by default, off for a level played to its end unless asked for.
    EXPECT_TRUE(SimCommandLine::Parse({}).Options.Drawing());
    EXPECT_FALSE(untilEnd.Options.Drawing());
    EXPECT_TRUE(SimCommandLine::Parse({"--mission", "Easy:Short", "--until-end", "--draw"}).Options.Drawing());
    EXPECT_FALSE(SimCommandLine::Parse({"--no-draw"}).Options.Drawing());

    // Each row has one fault: an unknown option, a count that is no number or is negative, a zero
    // step, two lengths at once, zero waves, a missing folder, an option without its value, or a
    // stray word.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"}, {"--frames", "x"}, {"--frames", "-1"}, {"--dt", "0"}, {"--frames", "3", "--seconds", "1"},
        {"--dump-waves", "0"}, {"--content", "/no/such/folder"}, {"--seed"}, {"stray"},
    };
    for (const auto& args : bad) {
        auto r = SimCommandLine::Parse(args);
        EXPECT_TRUE(r.Exit) << args[0];
        EXPECT_EQ(r.ExitCode, 2) << args[0];
        EXPECT_NE(r.Output.find("deckstar-sim: "), std::string::npos);
    }
    struct LevelCase {
        std::vector<std::string> Args;
        const char* Message;
    };
    // Most of these options are valid alone and fail by their combination: --until-end and
    // --autoplay need a mission, and --until-end takes its cap from --seconds, so --frames is
    // refused beside it. The message must name the option to correct.
    const LevelCase levelCases[] = {
        {{"--until-end"}, "--mission"},
        {{"--autoplay"}, "--mission"},
        {{"--mission", "Easy:Short", "--until-end", "--frames", "10"}, "--frames"},
        {{"--mission", "Easy:Short", "--until-end", "--dump-waves", "2"}, "--dump-waves"},
        {{"--mission", "Easy:Short", "--until-end", "--seconds", "-5"}, "--seconds"},
    };
    for (const LevelCase& c : levelCases) {
        auto r = SimCommandLine::Parse(c.Args);
        EXPECT_TRUE(r.Exit) << c.Args.back();
        EXPECT_EQ(r.ExitCode, 2) << c.Args.back();
        EXPECT_NE(r.Output.find(c.Message), std::string::npos) << r.Output;
    }
    auto help = SimCommandLine::Parse({"--help"});
    // Help sets Exit as well but with code 0, so Exit alone does not mean an error.
    EXPECT_TRUE(help.Exit);
    EXPECT_EQ(help.ExitCode, 0);
    for (const char* option : {"--mission", "--until-end", "--autoplay"})
        EXPECT_NE(help.Output.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace deckstar::test
