/*
 * Drives the hub over real HTTP against a service on loopback, from login and player data to
 * outages and the choice of service. A test starts the account manager, hangs handlers on the
 * hub's events and then steps frames until a condition holds or a real-time limit passes. The curl
 * transport is wrapped in one that notes call paths in a list guarded by a mutex; the list belongs
 * to the fixture, so it carries on across the clients made during a test. The settings and the
 * transport factory are class-wide state, so they have to be set before the hub that uses them is
 * made.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include <filesystem>
#include <fstream>

#include "HubFixture.h"
#include "backend/EmbeddedService.h"
#include "http/ServiceServer.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/PlayFabSettings.h"
#include "platform/util/Log.h"
#include "profile/AccountManager.h"

namespace deckstar::testing {
namespace {

using namespace std::chrono_literals;

// The address of a loopback port that nothing listens on: bound once to learn a free port,
// then closed again.
std::string ClosedPortUrl() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // sin_port is still 0 from the braces above, which makes the kernel pick a free port.
    // getsockname then writes the picked one back into address in network byte order, hence the
    // ntohs at the end. The port stays unused just as long as no other process binds it after the
    // close, so the URL is meant for use right away.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

// The real HTTP transport, noting the path of every call it is given.
class RecordingTransport : public ServiceTransport {
public:
    // Takes ownership of the inner transport but merely refers to the mutex and the list, which
    // must outlive it. That lets the test read and clear the list while the client holds the
    // transport.
    RecordingTransport(std::unique_ptr<ServiceTransport> inner, std::mutex& mutex, std::vector<std::string>& paths)
        : inner_(std::move(inner)), mutex_(mutex), paths_(paths) {}
    void Send(ServiceCall call, ReplyHandler onReply) override {
        {
            // The lock ends before the inner call starts. The mutex is not recursive, so a reply
            // handler that ran inside Send and led to another Send or to SentPaths would otherwise
            // deadlock. The path has to be copied here because the call is moved away below.
            std::lock_guard lock(mutex_);
            paths_.push_back(call.Path);
        }
        inner_->Send(std::move(call), std::move(onReply));
    }

private:
    std::unique_ptr<ServiceTransport> inner_;
    std::mutex& mutex_;
    std::vector<std::string>& paths_;
};

// The hub against the local service on loopback, over real HTTP.
struct LiveServiceTest : HubFixture {
    // The base set-up must come first, as DataDir is read right after it. Port 0 asks for a free
    // port and Start returns the one in use, so the URL can be built only once the server is
    // listening.
    void SetUp() override {
        HubFixture::SetUp();
        service::ServiceOptions options;
        options.DatabasePath = DataDir + "/service.db";
        Server = std::make_unique<service::ServiceServer>(options);
        Url = "http://127.0.0.1:" + std::to_string(Server->Start("127.0.0.1", 0));
        UseService(Url);
    }
    // The base tear-down runs before either service goes away. The embedded service starter is
    // class-wide, so it is emptied here; otherwise it would still be in place for the next test.
    void TearDown() override {
        HubFixture::TearDown();
        EmbeddedService::Stop();
        PlayFabSettings::SetEmbeddedServiceStarter({});
        Server.reset();
    }
    // The program's own set-up: the settings file of the data folder, then the command line,
    // and the client on its real HTTP transport.
    void ConfigureLikeTheGame(const std::string& commandLineUrl = "") {
        // Resetting the shared settings drops the BaseUrl that SetUp stored, so the address comes
        // from the settings file, the command line or the default. The recording transport goes
        // with the factory, so later calls no longer reach Sent and tests that use this method
        // look at the state of the hub instead. Call it before StartAccount.
        PlayFabSettings::Shared() = PlayFabSettings{};
        PlayFabManager::SetTransportFactory({});
        std::vector<std::string> options;
        if (!commandLineUrl.empty()) options = {"--backend", commandLineUrl};
        EmbeddedService::Configure(DataDir, options);
    }
    // The factory refers to the fixture, so a client made later, such as the one after Restart,
    // adds to the same Sent list. The timeout of 5 s is half of RunUntil's usual limit of 10 s,
    // which leaves room for one hanging call to time out and be handled within a wait.
    void UseService(const std::string& url) {
        PlayFabSettings::Shared().BaseUrl = url;
        PlayFabSettings::Shared().TimeoutSeconds = 5;
        PlayFabManager::SetTransportFactory([this](const PlayFabSettings& settings) {
            return std::make_unique<RecordingTransport>(
                std::make_unique<CurlTransport>(settings.BaseUrl, settings.TimeoutSeconds), Mutex, Sent);
        });
    }
    // Runs frames (with a little real time for the network) until done holds.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        // The limit counts real time, while a frame moves the game on by 1/60 s whatever it really
        // took. done is asked before each frame: a condition that already holds costs no frame,
        // and one that counts its own calls counts passes of this loop.
        auto until = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Frames(1);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Returns a copy, so callers can search it without holding the lock while more calls are being
    // noted.
    std::vector<std::string> SentPaths() {
        std::lock_guard lock(Mutex);
        return Sent;
    }
    // A new run of the game on the same data folder and service.
    void Restart() {
        // The old engine has to be gone before the managers' class-wide records are reset, and
        // both before the new engine is made. Sent is cleared in between, so its first entry is
        // the first call of the new run. Server keeps running with its database, which is how the
        // returning player is found again.
        GameEngine.reset();
        ResetManagers();
        {
            std::lock_guard lock(Mutex);
            Sent.clear();
        }
        NewEngine();
    }

    // Held by pointer so that a test can put a new server in its place, on the same port and
    // database.
    std::unique_ptr<service::ServiceServer> Server;
    std::string Url;
    // Guards Sent; hold it for reading and clearing as well as for adding.
    std::mutex Mutex;
    std::vector<std::string> Sent;
};

TEST_F(LiveServiceTest, AFreshPlayerLogsInByDeviceGetsDefaultsSavedAndReadsThemBackWithABalance) {
    StartAccount();
    PlayFabManager* hub = PlayFabManager::Instance();
    std::vector<int32_t> balances;
    // Added before RunUntil steps its frames. The balance read is the last call of the start-up
    // conversation, so its arrival also tells that the calls listed below have gone out.
    hub->OnInventoryCreditsReceived.Add([&](int32_t credits) { balances.push_back(credits); });
    ASSERT_TRUE(RunUntil([&] { return !balances.empty(); })) << ::testing::PrintToString(ErrorLog());
    // The first read finds nothing stored, so the defaults are saved and read back before the
    // balance is asked for. Comparing the whole list also fails on a repeated or extra call.
    EXPECT_EQ(SentPaths(), (std::vector<std::string>{"/Client/LoginWithAndroidDeviceID", "/Object/GetObjects",
                                                     "/Object/SetObjects", "/Object/GetObjects",
                                                     "/Client/GetUserInventory"}));
    EXPECT_TRUE(hub->ReceivedPlayerData);
    ASSERT_TRUE(hub->DataCache);
    EXPECT_EQ(hub->DataCache->Decks.size(), 1u);
    EXPECT_EQ(hub->DataCache->SelectedShip, "BaseShip");
    EXPECT_GE(balances.front(), 0);
    EXPECT_FALSE(hub->TitleData.empty());
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u) << ::testing::PrintToString(ErrorLog());
    // An empty ticket has to stop the test here: find returns position 0 for an empty text, so the
    // loop below would fail on whatever was logged. The loop covers entries of all levels, not
    // just errors.
    ASSERT_FALSE(hub->SessionTicket.empty());
    for (const auto& entry : Log::Entries()) EXPECT_EQ(entry.Text.find(hub->SessionTicket), std::string::npos) << entry.Text;
}

TEST_F(LiveServiceTest, ANamedAccountIsCreatedAndLoggedIntoAtTheNextStart) {
    StartAccount();
    PlayFabManager* hub = PlayFabManager::Instance();
    // Waits until the start-up read is no longer being worked on, so that the account calls below
    // do not mix with it.
    ASSERT_TRUE(RunUntil([&] { return hub->ReceivedPlayerData && !hub->CurrentRequest; }));
    const std::string playFabId = hub->PlayFabId;
    bool created = false, contactSet = false;
    // Two events are awaited because two calls are made: one creates the name, the other sets the
    // contact address after it.
    hub->OnCreateAccountSuccessful.Add([&] { created = true; });
    hub->OnRequestSuccessful.Add([&] { contactSet = true; });
    hub->AddUsernamePassword("pilot42", "secret-pass-42", "pilot42@example.com");
    ASSERT_TRUE(RunUntil([&] { return created && contactSet; })) << ::testing::PrintToString(ErrorLog());
    EXPECT_TRUE(AccountManager::Instance()->IsComplete());

    Restart();
    StartAccount();
    hub = PlayFabManager::Instance();
    ASSERT_TRUE(RunUntil([&] { return hub->IsInitialized(); }));
    std::vector<std::string> sent = SentPaths();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "/Client/LoginWithPlayFab");
    // A device login anywhere in the new run would mean that the stored name was not used or not
    // accepted. The unchanged PlayFabId below shows that the name was attached to the existing
    // player and did not make a new one.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "/Client/LoginWithAndroidDeviceID"), 0);
    EXPECT_EQ(hub->PlayFabId, playFabId);
    EXPECT_EQ(AccountManager::Instance()->Username(), "pilot42");
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u) << ::testing::PrintToString(ErrorLog());
}

TEST_F(LiveServiceTest, AnUnreachableServiceGivesOneLoggedFailurePerRetryAndTheGameKeepsRunning) {
    UseService(ClosedPortUrl());
    StartAccount();
    PlayFabManager* hub = PlayFabManager::Instance();
    int failures = 0;
    hub->OnFailure.Add([&](const std::string&) { ++failures; });
    // Counts the passes of RunUntil. The bound is 7 * 60 / 2 = 210, so the 211th check ends the
    // wait after 210 frames, which is 3.5 s of game time.
    int frames = 0;
    // Three and a half seconds of game time.
    RunUntil([&] { return ++frames > 7 * FramesPerSecond / 2; });
    auto loginAttempts = [&] {
        std::vector<std::string> sent = SentPaths();
        return static_cast<long>(std::count(sent.begin(), sent.end(), "/Client/LoginWithAndroidDeviceID"));
    };
    const long attempts = loginAttempts();
    // Frames until the last attempt's failure has been handled; its retry is a second of game
    // time away, so no further attempt goes out meanwhile.
    ASSERT_TRUE(RunUntil([&] { return hub->Client().CallsInFlight() == 0; }));
    EXPECT_EQ(loginAttempts(), attempts);
    // With a retry one second after a handled failure, attempts fall at about 0, 1, 2 and 3 s,
    // which makes four. A refusal takes real time to come back and frames go on meanwhile, so the
    // fourth may slip past 3.5 s; three is accepted too.
    EXPECT_GE(attempts, 3);
    EXPECT_LE(attempts, 4);
    EXPECT_EQ(static_cast<long>(Log::Count(LogLevel::Error)), attempts);
    EXPECT_EQ(failures, attempts);
    EXPECT_FALSE(hub->IsInitialized());
    for (const auto& error : ErrorLog()) EXPECT_NE(error.find("ServiceUnavailable"), std::string::npos) << error;
}

TEST_F(LiveServiceTest, ByDefaultTheGameStartsItsOwnServiceWithItsDatabaseInTheDataFolder) {
    // The server from SetUp is still listening, but its URL has been dropped from the settings, so
    // the hub must get its answers from the embedded service.
    ConfigureLikeTheGame();
    StartAccount();
    PlayFabManager* hub = PlayFabManager::Instance();
    std::vector<int32_t> balances;
    hub->OnInventoryCreditsReceived.Add([&](int32_t credits) { balances.push_back(credits); });
    ASSERT_TRUE(RunUntil([&] { return !balances.empty(); })) << ::testing::PrintToString(ErrorLog());
    EXPECT_TRUE(EmbeddedService::IsRunning());
    EXPECT_TRUE(std::filesystem::exists(DataDir + EmbeddedService::DatabaseFileName));
    EXPECT_TRUE(hub->IsInitialized());
    ASSERT_TRUE(hub->DataCache);
    EXPECT_EQ(hub->DataCache->OwnedCardIds, DefaultCards);
    EXPECT_EQ(balances.front(), 500);  // the title's starting credits
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u) << ::testing::PrintToString(ErrorLog());
}

TEST_F(LiveServiceTest, ASettingsFileNamesAnotherServiceAndTheCommandLineWinsOverIt) {
    // The file has to exist before the configuration reads it. It names the server from SetUp, so
    // a login without a running embedded service shows that the file was followed.
    std::ofstream(DataDir + EmbeddedService::SettingsFileName) << Json{{"BaseUrl", Url}}.dump();
    ConfigureLikeTheGame();
    StartAccount();
    PlayFabManager* hub = PlayFabManager::Instance();
    ASSERT_TRUE(RunUntil([&] { return hub->IsInitialized(); })) << ::testing::PrintToString(ErrorLog());
    EXPECT_FALSE(EmbeddedService::IsRunning());

    Restart();
    // The settings file still names a working service, so a failure here shows that the command
    // line's address was the one used.
    ConfigureLikeTheGame(ClosedPortUrl());
    StartAccount();
    hub = PlayFabManager::Instance();
    std::vector<std::string> failures;
    hub->OnFailure.Add([&](const std::string& message) { failures.push_back(message); });
    ASSERT_TRUE(RunUntil([&] { return !failures.empty(); }));
    EXPECT_FALSE(hub->IsInitialized());
    EXPECT_FALSE(EmbeddedService::IsRunning());
}

TEST_F(LiveServiceTest, AServiceThatStopsMidGameGivesErrorsAndTheGameCarriesOnAndRecovers) {
    StartAccount();
    PlayFabManager* hub = PlayFabManager::Instance();
    // Mid-game: the start-up conversation has ended with the balance read and every call of it
    // has been answered. A call still on its way when the service stops fails on its own and
    // is reported on its own, besides the save below.
    ASSERT_TRUE(RunUntil([&] {
        // The path list is copied once per check, so the empty test and back() look at the same
        // state; back() on an empty vector is undefined.
        std::vector<std::string> sent = SentPaths();
        return hub->ReceivedPlayerData && !hub->CurrentRequest && hub->PendingRequests.empty() &&
               hub->Client().CallsInFlight() == 0 && !sent.empty() && sent.back() == "/Client/GetUserInventory";
    }));
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u) << ::testing::PrintToString(ErrorLog());
    // The client keeps using the address it was made with, so the replacement server has to listen
    // on this same port.
    const int port = Server->Port();
    Server->Stop();
    // Cleared after the start-up was checked, so the counts below belong to the outage alone.
    Log::Clear();
    std::vector<std::string> failures;
    hub->OnFailure.Add([&](const std::string& message) { failures.push_back(message); });
    hub->SaveData(false);
    // Three save attempts fail, the failure is reported once, and the read that follows fails
    // its three attempts quietly; frames keep running throughout.
    ASSERT_TRUE(RunUntil([&] {
        // Looks at the last three paths, or at fewer if the list is shorter, which keeps the
        // iterator inside the list. After Set, Set, Set, Get, Get the count is 2 and the wait goes
        // on; one more Get makes it 3. Paths are noted when a call is sent, so CurrentRequest must
        // also be empty before the third failure counts as handled.
        std::vector<std::string> sent = SentPaths();
        return std::count(sent.end() - std::min<long>(3, static_cast<long>(sent.size())), sent.end(),
                          std::string("/Object/GetObjects")) == 3 && !hub->CurrentRequest;
    }));
    ASSERT_EQ(failures.size(), 1u) << ::testing::PrintToString(ErrorLog());
    ASSERT_EQ(ErrorLog().size(), 1u);
    EXPECT_NE(ErrorLog().front().find("ServiceUnavailable"), std::string::npos);
    // Losing the service does not undo the login, so the save further down needs no new one.
    EXPECT_TRUE(hub->IsInitialized());

    // The service comes back on the same address: the next save goes through.
    service::ServiceOptions options;
    options.DatabasePath = DataDir + "/service.db";
    Server = std::make_unique<service::ServiceServer>(options);
    ASSERT_EQ(Server->Start("127.0.0.1", port), port);
    hub->SaveData(false);
    bool saved = false;
    // The handler goes on the request that SaveData has just queued. No frame may run between the
    // two lines, or the request could have left the queue and back() would be another one or
    // undefined.
    hub->PendingRequests.back()->OnRequestSucceeded.Add([&] { saved = true; });
    ASSERT_TRUE(RunUntil([&] { return saved; })) << ::testing::PrintToString(ErrorLog());
    EXPECT_EQ(failures.size(), 1u);
}

}  // namespace
}  // namespace deckstar::testing
