/*
 * Checks that an argument list becomes the right option values, or else an exit code with text to
 * print. Parse takes the arguments as plain strings and returns one result with Exit, ExitCode,
 * Output and Options, so the cases run without opening a window. The tests read Options only after
 * asserting that Exit is false. The last test feeds the same arguments to the game's and the
 * simulator's parser and compares what they read.
 */
#include <gtest/gtest.h>

#include "platform/sdl/GameCommandLine.h"
#include "platform/sim/SimCommandLine.h"

namespace deckstar {
namespace {

TEST(GameCommandLine, ReadsTheWindowAndRunOptions) {
    auto r = GameCommandLine::Parse({"--window", "720x1280", "--fullscreen", "--scene", "UiDemo", "--screenshot",
                                     "out.png", "--seed", "42", "--no-vsync", "--fps", "30", "--mission", "Hard:Long",
                                     "--no-batching"});
    ASSERT_FALSE(r.Exit) << r.Output;
    const GameOptions& o = r.Options;
    EXPECT_EQ(o.WindowWidth, 720);
    EXPECT_EQ(o.WindowHeight, 1280);
    EXPECT_TRUE(o.Fullscreen);
    EXPECT_EQ(o.Scene, "UiDemo");
    EXPECT_EQ(o.ScreenshotPath, "out.png");
    EXPECT_EQ(o.Seed, 42u);
    EXPECT_FALSE(o.VSync);
    EXPECT_EQ(o.FrameCap, 30);
    EXPECT_EQ(o.Mission, "Hard:Long");  // read by the level code when the game starts
    EXPECT_FALSE(o.Batching);
    // A screenshot run repeats: fixed frame time, 30 frames unless told.
    EXPECT_EQ(o.FixedDeltaTime(), 1.0 / 60.0);
    EXPECT_EQ(o.FrameLimit(), 30);

    auto defaults = GameCommandLine::Parse({});
    ASSERT_FALSE(defaults.Exit);
    EXPECT_EQ(defaults.Options.WindowWidth, 540);
    EXPECT_EQ(defaults.Options.WindowHeight, 960);
    EXPECT_TRUE(defaults.Options.VSync);
    EXPECT_TRUE(defaults.Options.Batching);
    EXPECT_TRUE(defaults.Options.Mission.empty());
    EXPECT_FALSE(defaults.Options.FixedDeltaTime().has_value());  // a played game runs in real time
    EXPECT_FALSE(defaults.Options.FrameLimit().has_value());
    EXPECT_EQ(defaults.Options.ContentDir, DECKSTAR_DEFAULT_CONTENT_DIR);
}

TEST(GameCommandLine, HelpVersionAndErrors) {
    auto help = GameCommandLine::Parse({"--help"});
    EXPECT_TRUE(help.Exit);
    EXPECT_EQ(help.ExitCode, 0);
    for (const char* flag : {"--window", "--fullscreen", "--scene", "--screenshot", "--frames", "--headless",
                             "--content", "--data-dir", "--seed", "--version", "--mission"})
        EXPECT_NE(help.Output.find(flag), std::string::npos) << flag;
    auto version = GameCommandLine::Parse({"--version"});
    EXPECT_TRUE(version.Exit);
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_NE(version.Output.find(DECKSTAR_VERSION), std::string::npos);

    // Every row must end in exit code 2 with a pointer to --help. "540" has no height and
    // "540x960x2" has one number too many; the last row joins two flags that are accepted singly
    // and refused as a pair.
    const std::vector<std::vector<std::string>> bad = {
        {"--window", "540"},         {"--window", "10x10"},  {"--window", "540x960x2"}, {"--frames", "0"},
        {"--frobnicate"},            {"--fps", "-1"},        {"--content", "/no/such/dir"},
        {"--headless", "--screenshot", "x.png"},
    };
    for (const auto& args : bad) {
        auto r = GameCommandLine::Parse(args);
        EXPECT_TRUE(r.Exit) << args[0];
        EXPECT_EQ(r.ExitCode, 2) << args[0];
        EXPECT_NE(r.Output.find("--help"), std::string::npos);
    }
    int w = 0, h = 0;
    // A capital X separates the sizes too. 99999999999 in the last case does not fit a 32-bit int,
    // so it must be refused rather than wrapped to some other width.
    EXPECT_TRUE(GameCommandLine::ParseWindowSize("64X64", w, h));
    EXPECT_FALSE(GameCommandLine::ParseWindowSize("x960", w, h));
    EXPECT_FALSE(GameCommandLine::ParseWindowSize("99999999999x960", w, h));
}

// The game and the simulator read the engine's options through one parser.
TEST(GameCommandLine, SharesTheEngineOptionsWithTheSimulator) {
    // The content directory has to exist, since a missing one is an error in the test above.
    const std::vector<std::string> args = {"--seed", "7", "--data-dir", "/tmp/d", "--content", DECKSTAR_DEFAULT_CONTENT_DIR};
    auto game = GameCommandLine::Parse(args);
    auto sim = SimCommandLine::Parse(args);
    ASSERT_FALSE(game.Exit) << game.Output;
    ASSERT_FALSE(sim.Exit) << sim.Output;
    EXPECT_EQ(game.Options.Seed, sim.Options.Seed);
    EXPECT_EQ(game.Options.DataDir, sim.Options.DataDir);
    EXPECT_EQ(game.Options.ContentDir, sim.Options.ContentDir);
    auto bad = SimCommandLine::Parse({"--seed", "x"});
    EXPECT_EQ(bad.ExitCode, 2);
    // rfind from position 0 can match only at the very start, so this checks the prefix, not mere
    // presence.
    EXPECT_EQ(bad.Output.rfind("deckstar-sim: ", 0), 0u) << bad.Output;
    EXPECT_EQ(SimCommandLine::Parse({"--version"}).Output, std::string("deckstar-sim ") + DECKSTAR_VERSION + "\n");
}

}  // namespace
}  // namespace deckstar
