/*
 * Runs the AccountManager inside a real Engine on scratch folders and checks how it loads, changes
 * and saves the user record. A test gets a manager from Started(), acts on it, then calls
 * StartEngine() to play a second run of the game that sees only what reached the disk.
 * StoreRecord() and UserFile() go around the manager to write and read the file directly. The
 * manager, key store, log and fault hook have class-wide state, so the fixture sets it up and puts
 * it back around each test.
 */
#include "profile/AccountManager.h"

#include <cctype>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/services/AppDataFolder.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/KeyStore.h"
#include "platform/services/PasswordSeal.h"
#include "platform/services/ScratchFolder.h"
#include "platform/util/Log.h"
#include "profile/RecordFile.h"

namespace deckstar {
namespace {

using testing::ScratchFolder;

class AccountManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        KeyStore::Configure({keys.Path(), false});
        AccountManager::ResetClassState();
        StartEngine();
    }
    void TearDown() override {
        // The order matters: a manager with unsaved changes writes them when it is destroyed, so
        // storage must work again before the engine goes, and the key store must keep its test
        // folder until after that.
        AtomicFile::SetFaultHook({});
        engine.reset();
        AccountManager::ResetClassState();
        KeyStore::Configure({});
    }

    // A new run of the game on the same data folder.
    void StartEngine() {
        // Ends the old run first. Assigning the new engine directly would build it while the old
        // one and its manager were still alive, and class state has to be cleared between the two.
        engine.reset();
        AccountManager::ResetClassState();
        EngineOptions options;
        options.ContentDir = "";
        options.DataDir = data.Path();
        options.FixedDeltaTime = 0.1;
        engine = std::make_unique<Engine>(options);
    }
    // Instance() only creates the manager; the record is loaded in the Step that follows. The
    // returned reference dies with its engine, so it must not be used after the next
    // StartEngine().
    AccountManager& Started() {
        AccountManager* account = AccountManager::Instance();
        engine->Step();
        return *account;
    }
    std::string UserFile() {
        std::string bytes;
        EXPECT_EQ(AtomicFile::Read(data.Path() + RecordFile::UserDataName, bytes), 0);
        return bytes;
    }
    // Seals a non-empty password in a copy, leaving the caller's record in plain text, and writes
    // an empty one as it is. A failing ASSERT leaves only this helper, and the calling test goes
    // on.
    void StoreRecord(const ::UserData& record) {
        ::UserData stored = record;
        if (!stored.password().empty()) {
            const auto key = KeyStore::Default().SealingKey();
            ASSERT_TRUE(key);
            stored.set_password(PasswordSeal(*key).Seal(stored.password(), "password"));
        }
        ASSERT_EQ(AtomicFile::Write(data.Path() + RecordFile::UserDataName, stored.SerializeAsString()), 0);
    }

    // Both folders last for the whole test, across engine restarts, which lets a later run read
    // the record and open it with the same key.
    ScratchFolder data;
    ScratchFolder keys;
    std::unique_ptr<Engine> engine;
};

TEST_F(AccountManagerTest, InstanceMakesOneManagerThatStartsBeforeItsFirstFrame) {
    AccountManager* account = AccountManager::Instance();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(AccountManager::Instance(), account);
    EXPECT_EQ(account->GetGameObject()->Name(), "AccountManager");
    // Nothing is loaded before the first Step, so the record is absent and the queries must cope
    // with that.
    EXPECT_FALSE(account->UserData);
    EXPECT_FALSE(account->IsInitialized());
    EXPECT_FALSE(account->IsComplete());
    EXPECT_EQ(account->DeviceId(), "");

    engine->Step();
    ASSERT_TRUE(account->UserData);
    EXPECT_TRUE(account->NeedsSave) << "no file yet";
    EXPECT_EQ(account->DeviceId().size(), 32u);
    EXPECT_TRUE(account->GetGameObject()->SurvivesSceneChange());
    EXPECT_EQ(account->PlayerDataPath(), data.Path() + "/user.dat");

    // The next run destroys this manager with its engine: keep what is compared.
    const std::string deviceId = account->DeviceId();
    StartEngine();
    EXPECT_EQ(Started().DeviceId(), deviceId) << "stable across starts";
}

TEST_F(AccountManagerTest, DuplicatePlacedInASceneRemovesItsOwnObject) {
    AccountManager& first = Started();
    GameObject* duplicate = GameObject::Create("Placed");
    duplicate->AddComponent<AccountManager>();
    // The raw pointer would dangle once the object is destroyed, while the Ref then tests false.
    Ref<GameObject> duplicateRef(duplicate);
    engine->Step();
    engine->Step();
    EXPECT_FALSE(duplicateRef) << "the duplicate destroyed its object";
    EXPECT_EQ(AccountManager::Instance(), &first);
}

TEST_F(AccountManagerTest, InitializedAndCompleteFollowTheRecord) {
    // Initialized needs a user name or an e-mail address; Complete needs a password as well. A
    // password alone therefore gives neither.
    struct Case {
        const char* Name;
        const char* Username;
        const char* Password;
        const char* Email;
        bool Initialized;
        bool Complete;
    } cases[] = {
        {"e-mail and password", "", "secret-1", "pilot@example.io", true, true},
        {"user name, no password", "pilot", "", "", true, false},
        {"user name and password", "pilot", "secret-1", "", true, true},
        {"password only", "", "secret-1", "", false, false},
        {"anonymous", "", "", "", false, false},
    };
    for (const Case& c : cases) {
        ::UserData record;
        record.set_username(c.Username);
        record.set_password(c.Password);
        record.set_email(c.Email);
        StoreRecord(record);
        StartEngine();
        AccountManager& account = Started();
        // The file holds the sealed password, so getting the plain text back shows that the
        // manager opened it while loading.
        EXPECT_EQ(account.Password(), c.Password) << c.Name;
        EXPECT_EQ(account.IsInitialized(), c.Initialized) << c.Name;
        EXPECT_EQ(account.IsComplete(), c.Complete) << c.Name;
    }
}

TEST_F(AccountManagerTest, DisplayNameAndContactEmailFallBackToTheRecord) {
    AccountManager& account = Started();
    account.InitializeAccountFromLogin("pilot@example.io", "pilot", "secret-1");
    EXPECT_EQ(account.DisplayName(), "pilot");
    EXPECT_EQ(account.ContactEmail(), "pilot@example.io");
    account.SetDisplayName("Ace");
    account.UpdateEmail("ace@example.io");
    EXPECT_EQ(account.DisplayName(), "Ace");
    EXPECT_EQ(account.ContactEmail(), "ace@example.io");
    // An empty name removes the override, and the user name from the record shows again.
    account.SetDisplayName("");
    EXPECT_EQ(account.DisplayName(), "pilot");

    StartEngine();
    AccountManager& again = Started();
    EXPECT_EQ(again.ContactEmail(), "pilot@example.io") << "the contact address is not stored";
    EXPECT_EQ(again.DisplayName(), "pilot");
}

TEST_F(AccountManagerTest, LoginStoresEveryFieldAndSavesAtOnce) {
    AccountManager& account = Started();
    account.InitializeAccountFromLogin("", "", "");  // a device login
    EXPECT_TRUE(account.UserData->has_email());
    // The fields are written even though they are empty. The explicit length 6 is needed because
    // the literal contains zero bytes, where a plain string constructor would stop.
    EXPECT_EQ(UserFile(), std::string("\x0A\x00\x12\x00\x1A\x00", 6));
    EXPECT_FALSE(account.NeedsSave);

    account.InitializeAccountFromLogin("", "pilot", "secret-1");
    EXPECT_FALSE(account.NeedsSave);
    // Searches the raw bytes of the file, where the password must not appear in readable form.
    EXPECT_EQ(UserFile().find("secret-1"), std::string::npos);

    StartEngine();
    AccountManager& again = Started();
    EXPECT_EQ(again.Username(), "pilot");
    EXPECT_EQ(again.Password(), "secret-1");
    EXPECT_TRUE(again.IsComplete());
    EXPECT_FALSE(again.NeedsSave);
}

// The first save meets full storage (before even the sealing key exists); the save when the
// application quits, or when the manager is destroyed, writes the record.
TEST_F(AccountManagerTest, AFailedSaveIsPickedUpWhenTheApplicationQuitsOrTheManagerIsDestroyed) {
    for (const bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "application quits" : "manager destroyed");
        // The second round would otherwise find the first round's record, and the check that the
        // failed save left no file would not hold. The key goes too, so that both rounds start
        // without one.
        std::filesystem::remove(data.Path() + RecordFile::UserDataName);
        std::filesystem::remove(keys / KeyStore::KeyFileName);
        KeyStore::Configure({keys.Path(), false});
        StartEngine();
        AccountManager& account = Started();
        // Drops what startup logged, so the counts below cover only the failed save and the later
        // one.
        Log::Clear();
        AtomicFile::SetFaultHook([](AtomicFile::Step) { return ENOSPC; });
        account.InitializeAccountFromLogin("", "pilot", "secret-1");
        // The failed save must leave this flag set, since it is what makes the later save happen.
        EXPECT_TRUE(account.NeedsSave);
        EXPECT_FALSE(AtomicFile::Exists(data.Path() + RecordFile::UserDataName));
        AtomicFile::SetFaultHook({});
        if (quit) engine->Quit();
        else Destroy(account.GetGameObject());
        engine->Step();
        EXPECT_TRUE(AtomicFile::Exists(data.Path() + RecordFile::UserDataName));
        EXPECT_EQ(Log::Count(LogLevel::Error) + Log::Count(LogLevel::Warning), 0u);
        EXPECT_EQ(Log::Count(LogLevel::Info), 1u) << "the key store's notice";

        // The new run has only the disk to go by, so this shows that the late save stored both the
        // record and the key that opens it.
        StartEngine();
        EXPECT_EQ(Started().Password(), "secret-1");
    }
}

// The validators are called on the class, with no manager created. The rejected samples are a
// digit in the last part of the domain and a password of five characters.
TEST_F(AccountManagerTest, ValidatorsAreClassWide) {
    EXPECT_EQ(AccountManager::MatchEmailPattern.size(), 245u);
    EXPECT_TRUE(AccountManager::IsValidEmail("pilot@example.io"));
    EXPECT_FALSE(AccountManager::IsValidEmail("pilot@example.c0m"));
    EXPECT_TRUE(AccountManager::IsValidUsername("abc"));
    EXPECT_FALSE(AccountManager::IsValidPassword("12345"));
}

}  // namespace
}  // namespace deckstar
