/*
 * Checks that a file is replaced as a whole or not at all. Calls return 0 or an errno value. The
 * fault hook is asked at each step of a write, and a nonzero answer makes that step fail with that
 * error. Counting the folder's entries shows whether a temporary file was left over.
 */
#include "platform/services/AtomicFile.h"

#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/services/ScratchFolder.h"

namespace deckstar {
namespace {

using testing::FileMode;
using testing::ReadOnlyFolder;
using testing::ScratchFolder;

class AtomicFileTest : public ::testing::Test {
protected:
    // The hook is static, so one left in place would make writes in later tests fail.
    void TearDown() override { AtomicFile::SetFaultHook({}); }

    // Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    std::string Content(const std::string& path) {
        std::string bytes;
        EXPECT_EQ(AtomicFile::Read(path, bytes), 0);
        return bytes;
    }
    // A default iterator marks the end. The entries "." and ".." are not counted, so a lone file
    // gives 1.
    size_t EntriesIn(const std::string& folder) {
        return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
    }

    ScratchFolder folder;
};

TEST_F(AtomicFileTest, WriteReplacesContentAndKeepsNoTemporaryFile) {
    const std::string path = folder / "record.dat";
    // The length is given because the text holds a zero byte, at which a plain literal would end:
    // 3 + 1 + 5 = 9.
    ASSERT_EQ(AtomicFile::Write(path, std::string("old\0bytes", 9)), 0);
    ASSERT_EQ(AtomicFile::Write(path, "new"), 0);
    EXPECT_EQ(Content(path), "new");
    EXPECT_EQ(FileMode(path), 0600u);
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

// A failure (or a crash) at any step before the rename leaves the old file as it was.
TEST_F(AtomicFileTest, FailureAtAnyStepLeavesTheOldFileIntact) {
    const std::string path = folder / "record.dat";
    ASSERT_EQ(AtomicFile::Write(path, "old content"), 0);
    for (auto step : {AtomicFile::Step::Write, AtomicFile::Step::Flush, AtomicFile::Step::Rename}) {
        // Only the chosen step fails, with a full disk; the others answer 0 and go on.
        AtomicFile::SetFaultHook([step](AtomicFile::Step at) { return at == step ? ENOSPC : 0; });
        EXPECT_EQ(AtomicFile::Write(path, "new content that never lands"), ENOSPC);
        EXPECT_EQ(Content(path), "old content");
        EXPECT_EQ(EntriesIn(folder.Path()), 1u) << "temporary file left behind";
    }
}

TEST_F(AtomicFileTest, ReadReportsMissingAndUnreadableFiles) {
    // Filled beforehand to show that a failed read empties the string.
    std::string bytes = "stale";
    EXPECT_EQ(AtomicFile::Read(folder / "absent.dat", bytes), ENOENT);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(AtomicFile::Read(folder.Path(), bytes), EISDIR);
}

TEST_F(AtomicFileTest, CreateNeverReplacesAnExistingFile) {
    const std::string path = folder / "key";
    EXPECT_EQ(AtomicFile::Create(path, "first"), 0);
    // The refused call must also clean up after itself, so the folder still holds one entry.
    EXPECT_EQ(AtomicFile::Create(path, "second"), EEXIST);
    EXPECT_EQ(Content(path), "first");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST_F(AtomicFileTest, ReadOnlyFolderFailsWithAStorageError) {
    const std::string path = folder / "record.dat";
    ASSERT_EQ(AtomicFile::Write(path, "old"), 0);
    {
        ReadOnlyFolder readOnly(folder.Path());
        const int error = AtomicFile::Write(path, "new");
        // The error depends on what makes the folder read-only, such as its permissions or the
        // mount.
        EXPECT_TRUE(error == EACCES || error == EROFS || error == EPERM) << error;
        EXPECT_NE(AtomicFile::Remove(path), 0);
    }
    EXPECT_EQ(Content(path), "old");
}

TEST_F(AtomicFileTest, MakeFoldersCreatesParentsWithTheMode) {
    const std::string nested = folder / "a/b/c";
    ASSERT_EQ(AtomicFile::MakeFolders(nested, 0700), 0);
    EXPECT_EQ(FileMode(nested), 0700u);
    EXPECT_EQ(FileMode(folder / "a"), 0700u);
    // Folders that already exist count as success, but a plain file in their place does not.
    EXPECT_EQ(AtomicFile::MakeFolders(nested, 0700), 0);
    ASSERT_EQ(AtomicFile::Write(folder / "file", "x"), 0);
    EXPECT_EQ(AtomicFile::MakeFolders(folder / "file", 0700), ENOTDIR);
}

}  // namespace
}  // namespace deckstar
