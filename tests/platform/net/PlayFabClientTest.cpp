/*
 * Runs the PlayFab client over real HTTP against a small server on loopback, and checks its
 * settings. Tests register handlers on TinyService, create a client and start calls; the answers
 * come in on transport threads and are posted to MainQueue. RunUntil then drains that queue on the
 * test's thread, so result handlers run there and nowhere else. The cases cover login and
 * credentials, decoded errors, hidden secrets, time-outs, refused calls and destruction with calls
 * still open. The settings tests need no server.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <functional>
#include <optional>
#include <mutex>
#include <thread>

#include "platform/net/CurlTransport.h"
#include "platform/net/PlayFabClient.h"

namespace deckstar {
namespace {

using namespace std::chrono_literals;

// Stands in for the engine's main-thread queue: posts from any thread, drained by the test.
class MainQueue {
public:
    // The queue is filled under the lock, so a waiting RunUntil either sees the new call or is
    // woken for it.
    void Post(std::function<void()> call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
        wake_.notify_all();
    }
    // Runs posted calls on this thread until done() holds or the time is up.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
        // A fixed end time makes the limit cover the whole wait; a fresh duration per pass would
        // start again with each posted call.
        auto until = std::chrono::steady_clock::now() + limit;
        // The condition is tested before waiting, so an already true one returns at once. It is
        // tested again only after a whole batch has run.
        while (!done()) {
            std::deque<std::function<void()>> batch;
            {
                std::unique_lock lock(mutex_);
                // Time ran out with the queue still empty, so the condition gets one last look
                // instead of a plain false.
                if (!wake_.wait_until(lock, until, [&] { return !calls_.empty(); })) return done();
                // Taking the calls out lets them run without the lock. A call that posts another
                // one would otherwise block on the mutex this thread already holds.
                batch.swap(calls_);
            }
            for (auto& call : batch) call();
        }
        return true;
    }
    size_t Pending() {
        std::lock_guard lock(mutex_);
        return calls_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> calls_;
};

// A small real HTTP server on loopback that answers like the service does.
class TinyService {
public:
    // The port is bound before the thread starts, so Url() is valid once the constructor returns.
    // Waiting until the server runs also keeps a quick destructor from calling stop() before
    // listening has begun, which could leave join() waiting.
    TinyService() {
        // The system picks a free port, so several servers can exist side by side.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~TinyService() {
        // stop() makes the listening call return, which lets join() finish. Destroying a thread
        // that is still joinable would end the program.
        server_.stop();
        thread_.join();
    }
    httplib::Server& Server() { return server_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Wraps the data in the envelope that the client unpacks, so handlers supply only the part
    // under data.
    static void Ok(httplib::Response& response, const Json& data) {
        response.set_content(Json{{"code", 200}, {"status", "OK"}, {"data", data}}.dump(), "application/json");
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// The server and the queue are members, so they outlive a client held in a test's local variable.
struct ClientFixture : ::testing::Test {
    TinyService service;
    MainQueue main;
    std::thread::id mainThread = std::this_thread::get_id();

    // An empty url means the fixture's own server; a test passes another one to reach an address
    // where nothing answers.
    std::unique_ptr<PlayFabClient> MakeClient(double timeoutSeconds = 5.0, std::string url = {}) {
        PlayFabSettings settings;
        settings.BaseUrl = url.empty() ? service.Url() : url;
        settings.TimeoutSeconds = timeoutSeconds;
        // The client's dispatcher only posts to the queue and captures this, so the client must
        // not outlive the fixture.
        return PlayFabClient::CreateHttp(settings, [this](std::function<void()> call) { main.Post(std::move(call)); });
    }

    void ServeLogin(const std::string& ticket, const std::string& token) {
        // Captures by value because the handler runs long after ServeLogin has returned and its
        // reference parameters may be gone.
        service.Server().Post("/Client/LoginWithPlayFab", [=](const httplib::Request&, httplib::Response& response) {
            TinyService::Ok(response, Json{{"PlayFabId", "P1"},
                                           {"SessionTicket", ticket},
                                           {"NewlyCreated", false},
                                           {"EntityToken",
                                            {{"Entity", {{"Id", "E1"}, {"Type", "title_player_account"}}},
                                             {"EntityToken", token}}},
                                           {"InfoResultPayload",
                                            {{"AccountInfo",
                                              {{"Username", "pilot"},
                                               {"PrivateInfo", {{"Email", "p@example.com"}}},
                                               {"TitleInfo", {{"DisplayName", "Ace"}}}}},
                                             {"PlayerProfile",
                                              {{"ContactEmailAddresses",
                                                Json::array({{{"EmailAddress", "c1@example.com"}},
                                                             {{"EmailAddress", "c2@example.com"}}})}}},
                                             {"TitleData", {{"LootBoxCost", "120"}}}}}});
        });
    }

    // Makes the asynchronous login behave like a plain call by draining the queue until the result
    // is there. ServeLogin must have been called first, or the login fails and the error handler
    // records it.
    LoginResult LogIn(PlayFabClient& client) {
        std::optional<LoginResult> result;
        client.LoginWithPlayFab({"DECK1", "pilot", "secret-pass", {}}, [&](const LoginResult& r) { result = r; },
                                [](const PlayFabError& e) { ADD_FAILURE() << e.Report; });
        EXPECT_TRUE(main.RunUntil([&] { return result.has_value(); }));
        // After a failed login an empty result is returned, so the test goes on to its own checks
        // instead of reading an empty optional.
        return result.value_or(LoginResult{});
    }
};

TEST_F(ClientFixture, LoginDecodesTheAnswerAndLaterCallsCarryTheCredentialsAsHeaders) {
    ServeLogin("TICKET-123", "TOKEN-456");
    // Filled in by the handlers on the server's threads, and read only after both answers have
    // come back through the queue.
    std::string seenAuthorization, seenEntityToken, seenContentType;
    Json seenBody;
    service.Server().Post("/Client/GetUserInventory", [&](const httplib::Request& request, httplib::Response& response) {
        seenAuthorization = request.get_header_value("X-Authorization");
        seenContentType = request.get_header_value("Content-Type");
        TinyService::Ok(response, Json{{"Inventory", Json::array()}, {"VirtualCurrency", {{"CR", 250}}}});
    });
    service.Server().Post("/Object/GetObjects", [&](const httplib::Request& request, httplib::Response& response) {
        seenEntityToken = request.get_header_value("X-EntityToken");
        seenBody = Json::parse(request.body);
        TinyService::Ok(response, Json{{"ProfileVersion", 4},
                                       {"Objects", {{"InventoryData", {{"ObjectName", "InventoryData"},
                                                                        {"DataObject", {{"PendingCredits", 5}}}}}}}});
    });

    auto client = MakeClient();
    LoginResult login = LogIn(*client);
    EXPECT_EQ(login.PlayFabId, "P1");
    EXPECT_EQ(login.SessionTicket, "TICKET-123");
    // These must be ASSERTs because the lines below dereference the optional parts.
    ASSERT_TRUE(login.EntityToken);
    EXPECT_EQ(login.EntityToken->Entity, (EntityKey{"E1", "title_player_account"}));
    ASSERT_TRUE(login.InfoResultPayload && login.InfoResultPayload->AccountInfo && login.InfoResultPayload->Profile);
    EXPECT_EQ(login.InfoResultPayload->AccountInfo->PrivateEmail, "p@example.com");
    EXPECT_EQ(login.InfoResultPayload->AccountInfo->TitleDisplayName, "Ace");
    EXPECT_EQ(login.InfoResultPayload->Profile->ContactEmailAddresses.size(), 2u);
    EXPECT_EQ(login.InfoResultPayload->TitleData.at("LootBoxCost"), "120");
    EXPECT_TRUE(client->IsClientLoggedIn());

    std::optional<int> credits;
    std::optional<GetObjectsResult> objects;
    // There is no error handler here: a failed call leaves credits unset, and RunUntil then
    // reports it by timing out.
    client->GetUserInventory({}, [&](const GetUserInventoryResult& r) { credits = r.VirtualCurrency.at("CR"); }, {});
    client->GetObjects({login.EntityToken->Entity, false}, [&](const GetObjectsResult& r) { objects = r; }, {});
    // Both calls were started without waiting for an answer, so two are open; the count is back at
    // 0 once both handlers have run.
    EXPECT_EQ(client->CallsInFlight(), 2);
    ASSERT_TRUE(main.RunUntil([&] { return credits && objects; }));
    EXPECT_EQ(client->CallsInFlight(), 0);
    EXPECT_EQ(*credits, 250);
    // The two calls carry different credentials: the inventory call sends the session ticket, the
    // object call the entity token.
    EXPECT_EQ(seenAuthorization, "TICKET-123");
    EXPECT_EQ(seenContentType, "application/json");
    EXPECT_EQ(seenEntityToken, "TOKEN-456");
    EXPECT_EQ(seenBody["Entity"], (Json{{"Id", "E1"}, {"Type", "title_player_account"}}));
    EXPECT_EQ(objects->ProfileVersion, 4);
    EXPECT_EQ(objects->Objects.at("InventoryData").DataObject, (Json{{"PendingCredits", 5}}));
}

TEST_F(ClientFixture, ServiceErrorIsDecodedAndItsReportHidesPasswordsAndTickets) {
    ServeLogin("TICKET-abcdef", "TOKEN-ghijkl");
    // A careless service echoing secrets back must not get them into the log.
    service.Server().Post("/Client/AddUsernamePassword", [](const httplib::Request& request, httplib::Response& response) {
        // The answer quotes the password from the body and the ticket from the header, so both
        // secrets come back inside the error details.
        Json body = Json::parse(request.body);
        response.status = 400;
        response.set_content(Json{{"code", 400},
                                  {"status", "BadRequest"},
                                  {"error", "InvalidParams"},
                                  {"errorCode", 1000},
                                  {"errorMessage", "Invalid input parameters"},
                                  {"errorDetails",
                                   {{"Password", {"'" + body["Password"].get<std::string>() + "' is too weak"}},
                                    {"Ticket", {request.get_header_value("X-Authorization")}}}}}
                                 .dump(),
                             "application/json");
    });
    auto client = MakeClient();
    LogIn(*client);

    std::optional<PlayFabError> error;
    client->AddUsernamePassword({"pilot", "p@example.com", "hunter22"}, [](const auto&) { ADD_FAILURE(); },
                                [&](const PlayFabError& e) {
                                    // Error handlers must run on the draining thread too, just as
                                    // result handlers do.
                                    EXPECT_EQ(std::this_thread::get_id(), mainThread);
                                    error = e;
                                });
    ASSERT_TRUE(main.RunUntil([&] { return error.has_value(); }));
    EXPECT_EQ(error->Error, "InvalidParams");
    EXPECT_EQ(error->ErrorCode, 1000);
    EXPECT_EQ(error->HttpCode, 400);
    EXPECT_EQ(error->ErrorMessage, "Invalid input parameters");
    EXPECT_EQ(error->ErrorDetails.at("Password").size(), 1u);
    EXPECT_NE(error->Report.find("AddUsernamePassword"), std::string::npos);
    EXPECT_NE(error->Report.find("InvalidParams"), std::string::npos);
    // The text around the password survives: only the secret itself is taken out, so the report
    // still explains the failure.
    EXPECT_NE(error->Report.find("is too weak"), std::string::npos);
    EXPECT_EQ(error->Report.find("hunter22"), std::string::npos) << error->Report;
    EXPECT_EQ(error->Report.find("TICKET-abcdef"), std::string::npos) << error->Report;
}

TEST_F(ClientFixture, HandlersRunOnlyWhereTheDispatcherRunsThem) {
    ServeLogin("T", "E");
    std::atomic<bool> handled{false};
    std::thread::id handlerThread;
    auto client = MakeClient();
    client->LoginWithPlayFab({"DECK1", "pilot", "pw", {}}, [&](const LoginResult&) {
        handlerThread = std::this_thread::get_id();
        handled = true;
    }, {});
    // The answer arrives on a transport thread but waits in the queue until it is drained.
    auto until = std::chrono::steady_clock::now() + 5s;
    while (main.Pending() == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    // The answer is already queued at this point, yet nothing may have run, because the test has
    // not drained the queue.
    EXPECT_FALSE(handled);
    ASSERT_TRUE(main.RunUntil([&] { return handled.load(); }));
    EXPECT_EQ(handlerThread, mainThread);
}

TEST_F(ClientFixture, UnreachableServiceAndTimeOutAreErrorsWithMessages) {
    // A port nothing listens on: take one from a server and close it again.
    std::string closedUrl;
    {
        // Leaving the scope stops this server and frees its port, while the address stays in
        // closedUrl.
        TinyService gone;
        closedUrl = gone.Url();
    }
    service.Server().Post("/Client/LoginWithEmailAddress", [](const httplib::Request&, httplib::Response& response) {
        // Sleeps well past the 0.3 second limit of the time-out case, so the client gives up
        // first.
        std::this_thread::sleep_for(1500ms);
        TinyService::Ok(response, Json::object());
    });

    struct Case {
        std::string Name;
        std::string Url;
        double Timeout;
        std::string MessageStart;
    };
    // Each case has its own limit: the unreachable one gets a generous 5 seconds, so it fails
    // because of the connection and not the clock.
    for (const Case& c : {Case{"unreachable", closedUrl, 5.0, "The service could not be reached: "},
                          Case{"time-out", service.Url(), 0.3, "The service did not answer in time: "}}) {
        SCOPED_TRACE(c.Name);
        std::optional<PlayFabError> error;
        auto client = MakeClient(c.Timeout, c.Url);
        client->LoginWithEmailAddress({"DECK1", "p@example.com", "pw", {}}, [](const auto&) { ADD_FAILURE(); },
                                      [&](const PlayFabError& e) { error = e; });
        ASSERT_TRUE(main.RunUntil([&] { return error.has_value(); }));
        EXPECT_EQ(error->Error, "ServiceUnavailable");
        EXPECT_EQ(error->ErrorCode, 1123);
        // No HTTP answer came in, so there is no status to report.
        EXPECT_EQ(error->HttpCode, 0);
        // rfind with position 0 can match only at the start, so this tests the beginning of the
        // message. The rest is left open because its wording comes from the transport.
        EXPECT_EQ(error->ErrorMessage.rfind(c.MessageStart, 0), 0u) << error->ErrorMessage;
        EXPECT_NE(error->Report.find(error->ErrorMessage), std::string::npos);
    }
}

TEST_F(ClientFixture, CallsNeedingALoginAreRefusedWithoutBeingSent) {
    std::atomic<int> served{0};
    // The pattern matches any POST path, so a request sent by mistake would be counted whatever
    // its address.
    service.Server().Post(".*", [&](const httplib::Request&, httplib::Response& response) {
        ++served;
        TinyService::Ok(response, Json::object());
    });
    auto client = MakeClient();
    std::vector<std::string> errors;
    client->GetUserInventory({}, {}, [&](const PlayFabError& e) { errors.push_back(e.Error); });
    client->SetObjects({{"E1", "title_player_account"}, {}, 0}, {}, [&](const PlayFabError& e) { errors.push_back(e.Error); });
    ASSERT_TRUE(main.RunUntil([&] { return errors.size() == 2; }));
    // The two errors tell which credential is missing: the inventory call needs a session ticket,
    // SetObjects an entity token.
    EXPECT_EQ(errors, (std::vector<std::string>{"NotAuthenticated", "EntityTokenMissing"}));
    EXPECT_EQ(served, 0);
}

TEST_F(ClientFixture, DestroyingTheClientDropsAnswersStillOnTheirWay) {
    std::atomic<int> started{0};
    // Each answer is held back for 200 ms, so the client is destroyed while transfers are still
    // open.
    service.Server().Post("/Client/LoginWithPlayFab", [&](const httplib::Request&, httplib::Response& response) {
        ++started;
        std::this_thread::sleep_for(200ms);
        TinyService::Ok(response, Json::object());
    });
    bool called = false;
    auto client = MakeClient();
    for (int i = 0; i < 10; ++i)
        client->LoginWithPlayFab({"DECK1", "u", "p", {}}, [&](const auto&) { called = true; },
                                 [&](const auto&) { called = true; });
    // Waits until at least one request has reached the server; without it the client might be
    // destroyed before anything was sent.
    auto until = std::chrono::steady_clock::now() + 5s;
    while (started == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    auto before = std::chrono::steady_clock::now();
    // Both handlers capture a local variable, so from here on neither may run.
    client.reset();
    // The destructor aborts transfers rather than waiting for every queued call.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
    // The condition never holds, so this drains the queue for the full 300 ms, longer than the 200
    // ms a handler sleeps. An answer posted late would be run and noticed.
    main.RunUntil([] { return false; }, 300ms);
    EXPECT_FALSE(called);
}

TEST(PlayFabSettingsTest, CommandLineOverridesTheSettingsFile) {
    std::string path = ::testing::TempDir() + "/backend-settings.json";
    {
        // The inner scope closes the stream, so the content is written out before ReadFile opens
        // the file.
        std::ofstream out(path);
        out << R"({"TitleId": "FILE1", "BaseUrl": "http://file:1", "TimeoutSeconds": 3})";
    }
    PlayFabSettings settings;
    EXPECT_TRUE(settings.ReadFile(path));
    EXPECT_EQ(settings.TitleId, "FILE1");
    EXPECT_EQ(settings.TimeoutSeconds, 3.0);
    // Only the address is given, so the title from the file must stay; --seed is not a backend
    // option and is passed over.
    settings.ReadCommandLine({"deckstar", "--backend", "http://127.0.0.1:9", "--seed", "4"});
    EXPECT_EQ(settings.BaseUrl, "http://127.0.0.1:9");
    EXPECT_EQ(settings.TitleId, "FILE1");
    EXPECT_FALSE(PlayFabSettings().ReadFile(path + ".missing"));

    // A program takes the backend's options off its command line before its own parser runs.
    std::vector<std::string> args{"--seed", "4", "--backend=http://127.0.0.1:8", "--title-id", "T2", "--headless"};
    // Removes the backend's options from args and returns them. The form with an equals sign comes
    // back as two items, so ReadCommandLine gets name and value separately.
    std::vector<std::string> taken = PlayFabSettings::TakeCommandLine(args);
    EXPECT_EQ(args, (std::vector<std::string>{"--seed", "4", "--headless"}));
    EXPECT_EQ(taken, (std::vector<std::string>{"--backend", "http://127.0.0.1:8", "--title-id", "T2"}));
    settings.ReadCommandLine(taken);
    EXPECT_EQ(settings.BaseUrl, "http://127.0.0.1:8");
    EXPECT_EQ(settings.TitleId, "T2");
}

TEST(PlayFabSettingsTest, EmptyAddressMeansTheEmbeddedServiceStartedOnce) {
    int starts = 0;
    // The starter is static and shared by all settings objects. It counts its calls to show that
    // resolving twice starts the service once.
    PlayFabSettings::SetEmbeddedServiceStarter([&] {
        ++starts;
        return std::string("http://127.0.0.1:7777");
    });
    PlayFabSettings settings;
    EXPECT_EQ(settings.ResolveBaseUrl(), "http://127.0.0.1:7777");
    EXPECT_EQ(settings.ResolveBaseUrl(), "http://127.0.0.1:7777");
    EXPECT_EQ(starts, 1);
    // An address that is set wins over the embedded service.
    settings.BaseUrl = "http://elsewhere:1";
    EXPECT_EQ(settings.ResolveBaseUrl(), "http://elsewhere:1");
    // The starter captures the local counter by reference, so it must be removed before the test
    // returns, or a later call would write to a dead variable.
    PlayFabSettings::SetEmbeddedServiceStarter({});
}

}  // namespace
}  // namespace deckstar
