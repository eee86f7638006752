/*
 * Checks how the data folder is chosen: an override comes first, then the running engine's folder,
 * then XDG_DATA_HOME, then the home folder. Asking for the path also creates the folder. The
 * override is shared by the whole process, so a test that expects another source has to reset it
 * first.
 */
#include "platform/services/AppDataFolder.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

#include "platform/services/ScratchFolder.h"

namespace deckstar {
namespace {

using testing::FileMode;
using testing::ScopedEnv;
using testing::ScratchFolder;

TEST(AppDataFolderTest, ResolvesFromTheEnvironment) {
    struct Case {
        const char* XdgDataHome;
        const char* Home;
        const char* Expected;
    } cases[] = {
        {"/data/home", "/home/pat", "/data/home/deckstar"},
        {"/data/home/", "/home/pat", "/data/home/deckstar"},
        {nullptr, "/home/pat", "/home/pat/.local/share/deckstar"},
        {"", "/home/pat", "/home/pat/.local/share/deckstar"},  // empty counts as unset
        {"relative/dir", "/home/pat", "/home/pat/.local/share/deckstar"},
    };
    // A trailing slash is not doubled, and a relative path is passed over for the home folder. A
    // null pointer must not be streamed into the message, hence the substitute text.
    for (const Case& c : cases)
        EXPECT_EQ(AppDataFolder::Resolve(c.XdgDataHome, c.Home), c.Expected)
            << (c.XdgDataHome ? c.XdgDataHome : "(unset)");
}

TEST(AppDataFolderTest, PathIsCreatedPrivateUnderXdgDataHome) {
    ScratchFolder scratch;
    ScopedEnv xdg("XDG_DATA_HOME", (scratch / "xdg").c_str());
    AppDataFolder::SetOverride("");
    // This call creates the folder as well, so its mode can be checked only afterwards.
    const std::string path = AppDataFolder::Path();
    EXPECT_EQ(path, scratch / "xdg/deckstar");
    EXPECT_EQ(FileMode(path), 0700u);
}

TEST(AppDataFolderTest, CommandLineOverridesTheDefault) {
    ScratchFolder scratch;
    const std::string chosen = scratch / "chosen";
    const std::string equalsForm = "--data-dir=" + (scratch / "other");
    const char* separate[] = {"deckstar", "--seed", "4", "--data-dir", chosen.c_str()};
    const char* joined[] = {"deckstar", equalsForm.c_str()};
    const char* none[] = {"deckstar", "--data-dir"};

    // The value may follow as its own argument, and unrelated options before it are skipped.
    ASSERT_TRUE(AppDataFolder::ApplyCommandLine(5, separate));
    EXPECT_EQ(AppDataFolder::Path(), chosen);
    EXPECT_EQ(FileMode(chosen), 0700u);
    ASSERT_TRUE(AppDataFolder::ApplyCommandLine(2, joined));
    EXPECT_EQ(AppDataFolder::Path(), scratch / "other");
    // The option without a value is refused, and the folder chosen by the previous call stays in
    // force.
    EXPECT_FALSE(AppDataFolder::ApplyCommandLine(2, none));
    EXPECT_EQ(AppDataFolder::Path(), scratch / "other");

    // The command line's choice would still win over the environment, so it is reset first.
    AppDataFolder::SetOverride("");
    ScopedEnv xdg("XDG_DATA_HOME", (scratch / "xdg").c_str());
    EXPECT_EQ(AppDataFolder::Path(), scratch / "xdg/deckstar");
}

// The programs pass --data-dir to the engine; an explicit override still wins.
TEST(AppDataFolderTest, FollowsTheRunningEnginesDataDir) {
    ScratchFolder scratch;
    AppDataFolder::SetOverride("");
    {
        EngineOptions options;
        options.ContentDir = "";
        // The trailing slash is dropped from the path that comes back.
        options.DataDir = scratch / "engine/";
        // The engine's folder counts only while the engine lives; after this block the path comes
        // from the environment again.
        Engine engine(options);
        EXPECT_EQ(AppDataFolder::Path(), scratch / "engine");
        EXPECT_EQ(FileMode(scratch / "engine"), 0700u);
        AppDataFolder::SetOverride(scratch / "explicit");
        EXPECT_EQ(AppDataFolder::Path(), scratch / "explicit");
        AppDataFolder::SetOverride("");
    }
    ScopedEnv xdg("XDG_DATA_HOME", (scratch / "xdg").c_str());
    EXPECT_EQ(AppDataFolder::Path(), scratch / "xdg/deckstar");
}

}  // namespace
}  // namespace deckstar
