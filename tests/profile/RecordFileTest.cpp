/*
 * Checks how the account, settings and tutorial records are loaded from and saved to real files in
 * a scratch folder. The fixture acts as the owner: it holds a record with its needs-save flag and
 * hands both to a RecordFile built for that one call. Load raises the flag when the file is
 * missing, unusable or holds an unsealed password, and a successful write lowers it, so a test
 * that wants a second write raises it by hand. Account records also pass through the password
 * sealing, which depends on the key folder chosen in SetUp. Expected file contents are spelled out
 * as protobuf wire bytes.
 */
#include "profile/RecordFile.h"

#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/services/AtomicFile.h"
#include "platform/services/KeyStore.h"
#include "platform/services/PasswordSeal.h"
#include "platform/services/ScratchFolder.h"
#include "platform/util/Log.h"
#include "profile/Protobuf/PlayerData.pb.h"
#include "profile/Protobuf/PlayerProgress.pb.h"
#include "profile/Protobuf/Settings.pb.h"
#include "profile/UserDataSealing.h"

namespace deckstar {
namespace {

using testing::ReadOnlyFolder;
using testing::ScratchFolder;

// Takes ints so that values such as 0x9A can be listed without a narrowing error. Zero bytes are
// kept, which a string built from a C literal would stop at: Bytes({0x0A, 0x00}) has two bytes.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) bytes.push_back(static_cast<char>(v));
    return bytes;
}

// Owners in miniature: each holds its record and flag and runs the shared procedure.
class RecordFileTest : public ::testing::Test {
protected:
    // The log and the key store are configured through static calls, so each test begins by
    // emptying the log and pointing the store at its own key folder. Without the Clear, entries
    // from an earlier test would upset the counts below.
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        KeyStore::Configure({keys.Path(), false});
    }
    // The fault hook and the key store options outlive the fixture. A hook left in place would
    // make writes in later tests fail, and old options would still name this test's key folder.
    void TearDown() override {
        AtomicFile::SetFaultHook({});
        KeyStore::Configure({});
    }

    // The path is joined by plain concatenation, so the separator must come from data.Path() or
    // from the name constant. Only the account is built through MakeRecordFile, which brings in
    // the password sealing; the other two differ just in file name and log texts.
    RecordFile Account() const { return UserDataSealing::MakeRecordFile(data.Path() + RecordFile::UserDataName); }
    RecordFile Settings() const { return RecordFile(data.Path() + RecordFile::SettingsDataName, RecordFile::SettingsTexts()); }
    RecordFile Tutorial() const { return RecordFile(data.Path() + RecordFile::TutorialDataName, RecordFile::TutorialTexts()); }

    // Load fills the unique_ptr itself, so user may be null beforehand, and a pointer taken from
    // an earlier record must not be kept across this call.
    void LoadAccount() { Account().Load(user, userNeedsSave); }
    // Save gets a bare pointer, so the fixture still owns the record afterwards and can change it
    // and save again.
    bool SaveAccount() { return Account().Save(user.get(), userNeedsSave); }
    // Load takes over a record already filled with the owner's defaults. That record is kept when
    // there is no usable file; a file that parses replaces it as a whole and is not merged into
    // it.
    void LoadSettings(float defaultVolume = 0.8f) {
        auto fresh = std::make_unique<SettingsData>();
        fresh->set_musicvolume(defaultVolume);
        fresh->set_effectsvolume(defaultVolume);
        Settings().Load(settings, settingsNeedsSave, std::move(fresh));
    }

    // Uses EXPECT because ASSERT needs a function that returns void. A failed read is therefore
    // reported, but the test goes on with whatever bytes came back.
    std::string FileBytes(const char* name) {
        std::string bytes;
        EXPECT_EQ(AtomicFile::Read(data.Path() + name, bytes), 0) << name;
        return bytes;
    }
    // A failing ASSERT leaves only this helper, not the test that called it.
    void WriteFile(const char* name, const std::string& bytes) {
        ASSERT_EQ(AtomicFile::Write(data.Path() + name, bytes), 0);
    }
    bool FileExists(const char* name) { return AtomicFile::Exists(data.Path() + name); }
    // The password field as stored.
    std::string StoredPassword() {
        // Parses the file directly with protobuf. Going through Load would open the seal and hide
        // what is really on disk.
        UserData stored;
        EXPECT_TRUE(stored.ParseFromString(FileBytes(RecordFile::UserDataName)));
        return stored.password();
    }

    // Keys live in a folder of their own, so a test can make the data folder read-only or put odd
    // entries in it while sealing keeps working.
    ScratchFolder data;
    ScratchFolder keys;
    std::unique_ptr<UserData> user;
    bool userNeedsSave = false;
    std::unique_ptr<SettingsData> settings;
    bool settingsNeedsSave = false;
};

// The file is the serialized message and nothing else: no header, length or checksum. A password
// is left unset here, since its sealed form would differ from run to run.
TEST_F(RecordFileTest, FilesHoldTheBareEncoding) {
    LoadAccount();
    user->set_username("abc");
    ASSERT_TRUE(SaveAccount());
    // 0x0A is field 1 with wire type 2 (1 * 8 + 2), 0x03 is the length, and the rest is "abc".
    EXPECT_EQ(FileBytes(RecordFile::UserDataName), Bytes({0x0A, 0x03, 0x61, 0x62, 0x63}));

    LoadSettings();
    settings->set_musicvolume(0.6f);
    settings->set_effectsvolume(0.6f);
    ASSERT_TRUE(Settings().Save(settings.get(), settingsNeedsSave));
    // 0x0D is field 1 and 0x15 is field 2, both with wire type 5, a four-byte value. 0.6f is
    // 0x3F19999A, stored with its lowest byte first.
    EXPECT_EQ(FileBytes(RecordFile::SettingsDataName),
              Bytes({0x0D, 0x9A, 0x99, 0x19, 0x3F, 0x15, 0x9A, 0x99, 0x19, 0x3F}));
}

TEST_F(RecordFileTest, FirstStartKeepsFreshRecordsAndAsksForASave) {
    LoadAccount();
    LoadSettings(0.8f);
    EXPECT_TRUE(userNeedsSave);
    // A size of zero means that no field is present at all. Fields set to empty text would still
    // take two bytes each.
    EXPECT_EQ(user->ByteSizeLong(), 0u);
    EXPECT_TRUE(settingsNeedsSave);
    EXPECT_TRUE(settings->has_musicvolume());
    EXPECT_FLOAT_EQ(settings->musicvolume(), 0.8f);
    EXPECT_EQ(Log::Entries().size(), 0u) << "a missing file is not an error";

    ASSERT_TRUE(Settings().Save(settings.get(), settingsNeedsSave));
    EXPECT_FALSE(settingsNeedsSave);
    EXPECT_TRUE(FileExists(RecordFile::SettingsDataName));
    // Nothing to do: the file is left alone.
    ASSERT_EQ(std::filesystem::remove(data.Path() + RecordFile::SettingsDataName), true);
    // The flag is down after the first save, so Save reports success without writing. Removing the
    // file first makes this visible, because a write would bring it back.
    EXPECT_TRUE(Settings().Save(settings.get(), settingsNeedsSave));
    EXPECT_FALSE(FileExists(RecordFile::SettingsDataName));
    // The assignment raises the flag and passes that same variable on. A null record counts as
    // nothing to save, even with the flag up.
    EXPECT_TRUE(Settings().Save(nullptr, settingsNeedsSave = true));
}

// The 0.8 handed to LoadSettings does not survive for the field that is missing from the file: the
// music volume reads 0.0, protobuf's default, and has_musicvolume() tells the owner that it was
// absent.
TEST_F(RecordFileTest, AbsentFieldReadsTheSchemaDefaultNotTheOwnersDefault) {
    WriteFile(RecordFile::SettingsDataName, Bytes({0x15, 0x9A, 0x99, 0x19, 0x3F}));  // EffectsVolume 0.6
    LoadSettings(0.8f);
    EXPECT_FALSE(settingsNeedsSave);
    EXPECT_FALSE(settings->has_musicvolume());
    EXPECT_EQ(settings->musicvolume(), 0.0f);
    EXPECT_TRUE(settings->has_effectsvolume());
    EXPECT_FLOAT_EQ(settings->effectsvolume(), 0.6f);
    settings->clear_effectsvolume();
    EXPECT_FALSE(settings->has_effectsvolume());
    EXPECT_EQ(SettingsData::kMusicVolumeFieldNumber, 1);
    EXPECT_EQ(SettingsData::kEffectsVolumeFieldNumber, 2);
}

// Presence is tracked apart from the value, so setting a field to "" is not the same as clearing
// it.
TEST_F(RecordFileTest, EmptyTextIsPresentAndWritten) {
    LoadAccount();
    user->set_username("");
    user->set_password("");
    user->set_email("");
    EXPECT_TRUE(user->has_username() && user->has_password() && user->has_email());
    // The user name is empty, yet this save writes, because no account file exists so far. With a
    // file in place the same save would delete it.
    ASSERT_TRUE(SaveAccount());
    // Each field is its tag followed by length zero: 0x0A, 0x12 and 0x1A are fields 1, 2 and 3
    // with wire type 2. The empty password is stored as it is, without a seal.
    EXPECT_EQ(FileBytes(RecordFile::UserDataName), Bytes({0x0A, 0x00, 0x12, 0x00, 0x1A, 0x00}));
    user->clear_email();
    EXPECT_FALSE(user->has_email());
    EXPECT_EQ(UserData::kUsernameFieldNumber, 1);
    EXPECT_EQ(UserData::kPasswordFieldNumber, 2);
    EXPECT_EQ(UserData::kEmailFieldNumber, 3);
}

TEST_F(RecordFileTest, UnknownFieldsAreWrittenBackUnchanged) {
    // MusicVolume 0.5, then field 7 as a varint and field 9 as text.
    const std::string unknown = Bytes({0x38, 0x05, 0x4A, 0x02, 0x68, 0x69});
    // 0x38 is 7 * 8 + 0 with the value 5, and 0x4A is 9 * 8 + 2 with two bytes, "hi". Neither
    // number belongs to the schema, so protobuf keeps them as unknown fields.
    WriteFile(RecordFile::SettingsDataName, Bytes({0x0D, 0x00, 0x00, 0x00, 0x3F}) + unknown);
    LoadSettings();
    EXPECT_TRUE(Log::Entries().empty());
    settings->set_effectsvolume(0.6f);
    settingsNeedsSave = true;
    ASSERT_TRUE(Settings().Save(settings.get(), settingsNeedsSave));
    // Protobuf writes unknown fields after the known ones, so the new effects volume lands between
    // the music volume and the untouched tail.
    EXPECT_EQ(FileBytes(RecordFile::SettingsDataName),
              Bytes({0x0D, 0x00, 0x00, 0x00, 0x3F, 0x15, 0x9A, 0x99, 0x19, 0x3F}) + unknown);

    // Also through the account's sealing step.
    WriteFile(RecordFile::UserDataName, Bytes({0x0A, 0x01, 0x61}) + unknown);
    LoadAccount();
    user->set_password("hunter22");
    userNeedsSave = true;
    ASSERT_TRUE(SaveAccount());
    const std::string bytes = FileBytes(RecordFile::UserDataName);
    // Only the tail is compared, because the sealed password in front of it changes with every
    // save.
    EXPECT_EQ(bytes.substr(bytes.size() - unknown.size()), unknown);
}

// Each entry is the tag 0x0A, a length of one and a letter. The flag starts as true to show that
// loading a good file lowers it.
TEST_F(RecordFileTest, RepeatedHintsKeepOrderAndDuplicates) {
    WriteFile(RecordFile::TutorialDataName, Bytes({0x0A, 0x01, 'b', 0x0A, 0x01, 'a', 0x0A, 0x01, 'b'}));
    std::unique_ptr<PlayerProgress> progress;
    bool needsSave = true;
    Tutorial().Load(progress, needsSave);
    EXPECT_FALSE(needsSave);
    ASSERT_EQ(progress->seenhints_size(), 3);
    EXPECT_EQ(progress->seenhints(0), "b");
    EXPECT_EQ(progress->seenhints(1), "a");
    EXPECT_EQ(progress->seenhints(2), "b");
    EXPECT_EQ(PlayerProgress::kSeenHintsFieldNumber, 1);
}

// The three inputs fail for different reasons: a text that claims five bytes but has one, a tag
// with field number 0, and 0x0F, which is field 1 with the undefined wire type 7.
TEST_F(RecordFileTest, UnusableFilesAreLoggedAndLeaveTheFreshRecord) {
    struct Case {
        const char* Name;
        std::string Bytes;
    } garbled[] = {
        {"truncated text", Bytes({0x0A, 0x05, 0x61})},
        {"field number zero", Bytes({0x00, 0x01})},
        {"bad wire type", Bytes({0x0F})},
    };
    for (const Case& c : garbled) {
        // Cleared in each round, since the count of one error below is meant per load.
        Log::Clear();
        WriteFile(RecordFile::UserDataName, c.Bytes);
        LoadAccount();
        EXPECT_TRUE(userNeedsSave) << c.Name;
        EXPECT_EQ(user->ByteSizeLong(), 0u) << c.Name;
        EXPECT_EQ(Log::Count(LogLevel::Error), 1u) << c.Name;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "Unhandled exception loading account data: the data is not a valid UserData"))
            << c.Name;
    }
    // The next Save deletes the garbled file: the user name is empty and the file exists.
    ASSERT_TRUE(SaveAccount());
    EXPECT_FALSE(FileExists(RecordFile::UserDataName));

    // A settings file that cannot be parsed keeps the owner's defaults; a folder in place of a
    // file cannot be read at all.
    Log::Clear();
    // The tag 0x0D promises four bytes of value, but only one follows.
    WriteFile(RecordFile::SettingsDataName, Bytes({0x0D, 0x9A}));
    LoadSettings(0.8f);
    EXPECT_FLOAT_EQ(settings->musicvolume(), 0.8f);
    EXPECT_TRUE(settingsNeedsSave);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1u);
    std::filesystem::create_directory(data.Path() + RecordFile::TutorialDataName);
    std::unique_ptr<PlayerProgress> progress;
    bool needsSave = false;
    Tutorial().Load(progress, needsSave);
    EXPECT_TRUE(needsSave);
    // The texts from TutorialTexts() use the account wording for a failed load, so the expected
    // message says "account data" for the tutorial file too.
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Unhandled exception loading account data: Is a directory"));
}

// Over successive starts, an account without a user name is written, then deleted, in turn.
TEST_F(RecordFileTest, AccountWithoutUserNameIsCreatedAndDeletedInTurn) {
    // Starts 0 and 2 find no file, so they write one and lower the flag. Starts 1 and 3 find the
    // file with its three empty fields, delete it and leave the flag up.
    for (int start = 0; start < 4; ++start) {
        const bool existed = FileExists(RecordFile::UserDataName);
        LoadAccount();
        user->set_username("");  // what a device login stores
        user->set_password("");
        user->set_email("");
        userNeedsSave = true;
        ASSERT_TRUE(SaveAccount());
        EXPECT_EQ(FileExists(RecordFile::UserDataName), !existed) << "start " << start;
        EXPECT_EQ(userNeedsSave, existed) << "a delete leaves the flag as it was";
    }
}

// Sealing works on what goes to the file, not on the owner's record, so the game can go on using
// the password after a save.
TEST_F(RecordFileTest, PasswordIsSealedOnDiskAndPlainInMemory) {
    LoadAccount();
    user->set_username("pilot");
    user->set_password("hunter22");
    ASSERT_TRUE(SaveAccount());
    const std::string stored = StoredPassword();
    EXPECT_TRUE(PasswordSeal::IsSealed(stored));
    EXPECT_EQ(FileBytes(RecordFile::UserDataName).find("hunter22"), std::string::npos);
    EXPECT_EQ(user->password(), "hunter22") << "the owner's record keeps the plain text";

    LoadAccount();
    EXPECT_FALSE(userNeedsSave);
    EXPECT_EQ(user->password(), "hunter22");
    userNeedsSave = true;
    ASSERT_TRUE(SaveAccount());
    // Key and password are the same as in the first save, so only the nonce can make the two
    // stored texts differ.
    EXPECT_NE(StoredPassword(), stored) << "every save seals with a fresh nonce";

    // The empty password stays the empty text.
    user->set_password("");
    userNeedsSave = true;
    ASSERT_TRUE(SaveAccount());
    EXPECT_EQ(FileBytes(RecordFile::UserDataName), Bytes({0x0A, 0x05, 'p', 'i', 'l', 'o', 't', 0x12, 0x00}));
}

TEST_F(RecordFileTest, PlainLegacyPasswordIsUsedAndResealedAtTheNextSave) {
    // The password field holds the bare text "secret" (0x12, length 6). It carries no seal, so
    // Load takes it as it stands and raises the flag, which makes the next save replace it.
    WriteFile(RecordFile::UserDataName, Bytes({0x0A, 0x01, 'p', 0x12, 0x06, 's', 'e', 'c', 'r', 'e', 't'}));
    LoadAccount();
    EXPECT_EQ(user->password(), "secret");
    EXPECT_TRUE(userNeedsSave);
    ASSERT_TRUE(SaveAccount());
    EXPECT_TRUE(PasswordSeal::IsSealed(StoredPassword()));
    LoadAccount();
    EXPECT_EQ(user->password(), "secret");
    EXPECT_FALSE(userNeedsSave);
}

TEST_F(RecordFileTest, SealedValueThatDoesNotOpenReadsEmpty) {
    // This is the store that SetUp configured, so the seals made here use the same key as
    // LoadAccount. Each case below therefore fails for its own reason and not for a wrong key by
    // accident.
    const auto key = KeyStore::Default().SealingKey();
    ASSERT_TRUE(key);
    const PasswordSeal seal(*key);
    std::string tampered = seal.Seal("secret", UserDataSealing::PasswordFieldName);
    tampered[tampered.size() / 2] ^= 0x01;
    ScratchFolder otherKeys;
    // A second store with its own empty folder yields a different key, as if the file had come
    // from another installation.
    const auto foreignKey = KeyStore(KeyStoreOptions{otherKeys.Path(), false}).SealingKey();
    ASSERT_TRUE(foreignKey);

    // The field name is bound into the seal, so a value sealed for "email" does not open as a
    // password. In the last case the literal is split after \x01 because the following d would
    // otherwise be read as another hex digit.
    struct Case {
        const char* Name;
        std::string Stored;
    } cases[] = {
        {"tampered", tampered},
        {"foreign key", PasswordSeal(*foreignKey).Seal("secret", UserDataSealing::PasswordFieldName)},
        {"sealed for another field", seal.Seal("secret", "email")},
        {"unknown version", std::string("\x01" "ds9:AAAA")},
    };
    for (const Case& c : cases) {
        UserData stored;
        stored.set_username("pilot");
        stored.set_password(c.Stored);
        WriteFile(RecordFile::UserDataName, stored.SerializeAsString());
        LoadAccount();
        EXPECT_TRUE(user->has_password()) << c.Name;
        EXPECT_EQ(user->password(), "") << c.Name;
        EXPECT_EQ(user->username(), "pilot") << c.Name;
        // With the flag down the next Save writes nothing, so the stored text stays in the file
        // instead of being replaced by the empty password.
        EXPECT_FALSE(userNeedsSave) << c.Name << ": the file is left as it is";
    }
}

TEST_F(RecordFileTest, AKeyStoreThatCannotHelpFailsTheSaveWithALogEntry) {
    // A plain file named "blocked" stands where the key path needs a folder, so the store cannot
    // create or read a key below it.
    ASSERT_EQ(AtomicFile::Write(keys / "blocked", "x"), 0);
    KeyStore::Configure({keys / "blocked/deckstar", false});
    LoadAccount();
    user->set_username("pilot");
    user->set_password("hunter22");
    // Drops anything logged up to here, so the entry checked below must come from the save.
    Log::Clear();
    EXPECT_FALSE(SaveAccount());
    EXPECT_TRUE(userNeedsSave);
    EXPECT_FALSE(FileExists(RecordFile::UserDataName)) << "never written readable";
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Unhandled exception writing account data: no key"));
}

TEST_F(RecordFileTest, FailureBeforeTheRenameKeepsTheOldFileAndRetries) {
    LoadAccount();
    user->set_username("old");
    ASSERT_TRUE(SaveAccount());
    const std::string before = FileBytes(RecordFile::UserDataName);

    for (int fault : {ENOSPC, EIO}) {
        // The hook returns an error number to make a step fail and 0 to let it pass. Failing only
        // the rename means that the new contents never take the file's name.
        AtomicFile::SetFaultHook([fault](AtomicFile::Step step) { return step == AtomicFile::Step::Rename ? fault : 0; });
        user->set_username("new");
        userNeedsSave = true;
        Log::Clear();
        EXPECT_FALSE(SaveAccount());
        EXPECT_TRUE(userNeedsSave);
        EXPECT_TRUE(Log::Entries().empty()) << "storage errors are not logged";
        EXPECT_EQ(FileBytes(RecordFile::UserDataName), before);
    }
    AtomicFile::SetFaultHook({});
    // Nothing is set again here: the record still says "new" and the flag is still up from the
    // failed round, so a plain retry is enough.
    EXPECT_TRUE(SaveAccount());
    EXPECT_FALSE(userNeedsSave);
    EXPECT_EQ(FileBytes(RecordFile::UserDataName), Bytes({0x0A, 0x03, 'n', 'e', 'w'}));
}

// A folder where the record should be is not a storage condition: logged with the owner's text.
TEST_F(RecordFileTest, OtherWriteFailuresAreLoggedWithTheOwnersText) {
    // The folder has to be non-empty, because an empty one could be removed like a file and the
    // delete case below would succeed. The name is spelled out and must stay in step with
    // RecordFile::UserDataName.
    std::filesystem::create_directories(data / "user.dat/inside");
    std::filesystem::create_directory(data.Path() + RecordFile::SettingsDataName);
    LoadSettings();
    // Loading the settings from a folder has already logged an error, which must not be mistaken
    // for the one from Save.
    Log::Clear();
    EXPECT_FALSE(Settings().Save(settings.get(), settingsNeedsSave));
    EXPECT_TRUE(settingsNeedsSave);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Unhandled exception writing settings data: Is a directory"));

    user = std::make_unique<UserData>();
    // "pilot" takes the write path. The empty name takes the delete path, because something
    // already exists under the file's name. Both must end in one log entry with the flag still up.
    for (const char* name : {"pilot", ""}) {  // written, then deleted instead
        user->set_username(name);
        userNeedsSave = true;
        Log::Clear();
        EXPECT_FALSE(SaveAccount()) << '"' << name << '"';
        EXPECT_TRUE(userNeedsSave);
        EXPECT_EQ(Log::Count(LogLevel::Error), 1u) << '"' << name << '"';
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "Unhandled exception writing account data: ")) << '"' << name << '"';
    }
}

TEST_F(RecordFileTest, ReadOnlyStorageReturnsFalseQuietlyAndTheNextSaveRetries) {
    LoadSettings();
    {
        // The folder is read-only just for this block; the save after it needs the folder writable
        // again to show that the retry works.
        ReadOnlyFolder readOnly(data.Path());
        EXPECT_FALSE(Settings().Save(settings.get(), settingsNeedsSave));
        EXPECT_TRUE(settingsNeedsSave);
        // An account file that should be deleted cannot be either.
    }
    EXPECT_TRUE(Log::Entries().empty());
    EXPECT_FALSE(FileExists(RecordFile::SettingsDataName));
    EXPECT_TRUE(Settings().Save(settings.get(), settingsNeedsSave));
    EXPECT_FALSE(settingsNeedsSave);
    EXPECT_TRUE(FileExists(RecordFile::SettingsDataName));

    // A user name that is present but empty, in a file that exists, is the case in which Save
    // deletes.
    WriteFile(RecordFile::UserDataName, Bytes({0x0A, 0x00}));
    LoadAccount();
    // The file loaded without trouble and left the flag down, so without this line Save would
    // return true and never try the delete.
    userNeedsSave = true;
    {
        ReadOnlyFolder readOnly(data.Path());
        EXPECT_FALSE(SaveAccount()) << "the delete failed, so the file does not match";
    }
    EXPECT_TRUE(FileExists(RecordFile::UserDataName));
    EXPECT_TRUE(Log::Entries().empty());
}

}  // namespace
}  // namespace deckstar
