/*
 * Checks where the sealing key is kept and what happens when it cannot be. SealingKey finds or
 * makes the key, and InUse then tells which store holds it, so it is read after that call. A
 * second KeyStore on the same folder stands for the next start of the program. The log and the
 * fault hook are shared by the process, so the fixture resets them around each test.
 */
#include "platform/services/KeyStore.h"

#include <cerrno>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/services/AtomicFile.h"
#include "platform/services/ScratchFolder.h"
#include "platform/util/Log.h"

namespace deckstar {
namespace {

using testing::FileMode;
using testing::ScopedEnv;
using testing::ScratchFolder;

class KeyStoreTest : public ::testing::Test {
protected:
    // Several tests count log entries, so each has to begin with an empty log.
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override { AtomicFile::SetFaultHook({}); }
    // False leaves the Secret Service out, so results do not depend on the desktop session the
    // tests run in.
    KeyStoreOptions FileOnly(const std::string& folder) { return {folder, false}; }

    ScratchFolder scratch;
};

TEST_F(KeyStoreTest, KeyFileIsMadeOnceReadableOnlyByTheUser) {
    const std::string folder = scratch / "config/deckstar";
    KeyStore first(FileOnly(folder));
    const auto key = first.SealingKey();
    ASSERT_TRUE(key);
    EXPECT_EQ(first.InUse(), KeyStore::Backend::KeyFile);
    EXPECT_EQ(FileMode(first.KeyFilePath()), 0600u);
    EXPECT_EQ(FileMode(folder), 0700u);

    // The same key on the next start, and another key elsewhere.
    KeyStore again(FileOnly(folder));
    EXPECT_EQ(again.SealingKey(), key);
    KeyStore other(FileOnly(scratch / "elsewhere"));
    EXPECT_NE(other.SealingKey(), key);
}

TEST_F(KeyStoreTest, SaysOnceWhichStoreIsInUseAndNeverLogsTheKey) {
    KeyStore store(FileOnly(scratch / "config"));
    const auto key = store.SealingKey();
    ASSERT_TRUE(key);
    // Asked a second time only to show that the message is not repeated: the count below stays at
    // 1.
    store.SealingKey();
    EXPECT_EQ(Log::Count(LogLevel::Info), 1u);
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "key file " + store.KeyFilePath()));
    // The size is passed because the key is raw bytes and may contain a zero, which would cut the
    // string short.
    const std::string raw(reinterpret_cast<const char*>(key->data()), key->size());
    for (const LogEntry& entry : Log::Entries()) EXPECT_EQ(entry.Text.find(raw), std::string::npos);
}

TEST_F(KeyStoreTest, DefaultFolderFollowsXdgConfigHome) {
    ScopedEnv config("XDG_CONFIG_HOME", (scratch / "xdg").c_str());
    KeyStore store(KeyStoreOptions{"", false});
    // The path is known before any key has been made. With XDG_CONFIG_HOME blank, it moves to
    // .config under the home folder.
    EXPECT_EQ(store.KeyFilePath(), scratch / "xdg/deckstar/records.key");
    ScopedEnv noConfig("XDG_CONFIG_HOME", "");
    ScopedEnv home("HOME", scratch.Path().c_str());
    KeyStore homeStore(KeyStoreOptions{"", false});
    EXPECT_EQ(homeStore.KeyFilePath(), scratch / ".config/deckstar/records.key");
}

TEST_F(KeyStoreTest, KeyFileOpenToOthersIsClosedAndKept) {
    KeyStore first(FileOnly(scratch.Path()));
    const auto key = first.SealingKey();
    ::chmod(first.KeyFilePath().c_str(), 0644);
    // This store meets a file with mode 0644. It keeps the key, sets the mode back to 0600 and
    // warns once.
    KeyStore again(FileOnly(scratch.Path()));
    EXPECT_EQ(again.SealingKey(), key);
    EXPECT_EQ(FileMode(again.KeyFilePath()), 0600u);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1u);
}

TEST_F(KeyStoreTest, DamagedKeyFileIsReplaced) {
    // Five bytes are not a whole key, so the file counts as damaged.
    ASSERT_EQ(AtomicFile::Write(scratch / KeyStore::KeyFileName, "short"), 0);
    KeyStore store(FileOnly(scratch.Path()));
    const auto key = store.SealingKey();
    ASSERT_TRUE(key);
    std::string bytes;
    ASSERT_EQ(AtomicFile::Read(store.KeyFilePath(), bytes), 0);
    EXPECT_EQ(bytes.size(), KeyStore::KeySize);
    // A second store reads the same key, so the replacement was written to the file and not just
    // held in memory.
    KeyStore again(FileOnly(scratch.Path()));
    EXPECT_EQ(again.SealingKey(), key);
}

TEST_F(KeyStoreTest, NoKeyWhenTheConfigFolderCannotBeMade) {
    // A plain file stands where the parent folder should be, so the folder cannot be created.
    ASSERT_EQ(AtomicFile::Write(scratch / "file", "x"), 0);
    KeyStore store(FileOnly(scratch / "file/deckstar"));
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int storageError = -1;
    EXPECT_FALSE(store.SealingKey(&storageError));
    EXPECT_EQ(storageError, 0) << "a file in place of the folder is no storage condition";
    EXPECT_EQ(store.InUse(), KeyStore::Backend::None);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1u);
}

// Full storage is left to the caller, who retries as it does for its own writes.
TEST_F(KeyStoreTest, FullStorageGivesNoKeyQuietlyUntilItHasRoom) {
    KeyStore store(FileOnly(scratch / "config"));
    // The key file must be absent after either failure, so that no partly written key is found
    // later.
    for (auto step : {AtomicFile::Step::Write, AtomicFile::Step::Rename}) {
        AtomicFile::SetFaultHook([step](AtomicFile::Step at) { return at == step ? ENOSPC : 0; });
        int storageError = 0;
        EXPECT_FALSE(store.SealingKey(&storageError));
        EXPECT_EQ(storageError, ENOSPC);
        EXPECT_FALSE(AtomicFile::Exists(store.KeyFilePath()));
    }
    // Both failures left no log entry of any level; the error code is the only sign the caller
    // gets.
    EXPECT_TRUE(Log::Entries().empty());
    // The same store succeeds once writes work again, so an earlier failure is not remembered.
    AtomicFile::SetFaultHook({});
    EXPECT_TRUE(store.SealingKey());
    EXPECT_EQ(store.InUse(), KeyStore::Backend::KeyFile);
}

// Runs only on a desktop session whose Secret Service answers.
TEST_F(KeyStoreTest, SecretServiceKeepsTheKeyWhenOneAnswers) {
    KeyStore store(KeyStoreOptions{scratch.Path(), true});
    const auto key = store.SealingKey();
    // A key is required even when no service answers, because the store then falls back to the key
    // file. Only after this call does InUse show whether the rest applies.
    ASSERT_TRUE(key);
    if (store.InUse() != KeyStore::Backend::SecretService) GTEST_SKIP() << "no Secret Service answers here";
    // With the service holding the key, no copy may be on disk, so the second store has to get it
    // from the service.
    EXPECT_FALSE(AtomicFile::Exists(store.KeyFilePath()));
    KeyStore again(KeyStoreOptions{scratch.Path(), true});
    EXPECT_EQ(again.SealingKey(), key);
}

}  // namespace
}  // namespace deckstar
