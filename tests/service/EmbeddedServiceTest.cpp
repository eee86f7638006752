// The service as the game embeds it, and where it keeps its database by default.
#include <gtest/gtest.h>

#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/DataFolder.h"
#include "http/EmbeddedService.h"

namespace deckstar::service {
namespace {

using nlohmann::json;

// Runs the service in the test's own process, first through EmbeddedService and then through
// ServiceServer directly, and checks starting, stopping, restarting and refusing to start. Each of
// these tests works on its own temporary paths and removes them at its end. DeviceLogin is the
// probe: it tells whether something answers at a URL and whether the account was already known.
// The last test needs no service; it sets environment variables through ScopedEnv and compares the
// default paths worked out from them.
std::string TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "deckstar-embedded-XXXXXX").string();
  return mkdtemp(pattern.data());
}

// An empty optional means that no HTTP answer came at all, which the test below uses as proof that
// the service is down. An error reply still counts as an answer.
std::optional<json> DeviceLogin(const std::string& baseUrl, const std::string& device) {
  httplib::Client client(baseUrl);
  auto result = client.Post("/Client/LoginWithAndroidDeviceID",
                            json{{"TitleId", "DECK1"}, {"AndroidDeviceId", device}, {"CreateAccount", true}}.dump(),
                            "application/json");
  if (!result) return std::nullopt;
  return json::parse(result->body);
}

TEST(EmbeddedServiceTest, StartsOnLoopbackWithItsDatabaseInTheDataFolderAndStopsCleanly) {
  std::string root = TempFolder();
  // Neither `data` nor `deckstar` exists yet, so Start has to create both levels.
  std::string folder = root + "/data/deckstar";
  std::string playerId;
  {
    // The trailing slash is deliberate: DatabasePath below must still come out with a single
    // slash.
    EmbeddedService service(folder + "/");
    EXPECT_FALSE(service.IsRunning());
    EXPECT_EQ(service.BaseUrl(), "");
    std::string url = service.Start();
    // Searching backwards from position 0 can match at the very start only, so this is a prefix
    // test. The port is left open.
    ASSERT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
    EXPECT_EQ(service.Start(), url) << "a second Start starts no second service";
    EXPECT_EQ(service.BaseUrl(), url);
    EXPECT_EQ(service.DatabasePath(), folder + "/service.sqlite");
    EXPECT_TRUE(std::filesystem::exists(folder + "/service.sqlite"));
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "the folder holding password hashes is the user's only";

    auto login = DeviceLogin(url, "embedded-device");
    ASSERT_TRUE(login);
    EXPECT_EQ((*login)["data"]["NewlyCreated"], true);
    playerId = (*login)["data"]["PlayFabId"];

    service.Stop();
    EXPECT_FALSE(service.IsRunning());
    EXPECT_EQ(service.BaseUrl(), "");
    EXPECT_FALSE(DeviceLogin(url, "embedded-device")) << "still answering after Stop";

    // Started again (the next run of the game): the account is still there.
    std::string again = service.Start();
    auto relogin = DeviceLogin(again, "embedded-device");
    ASSERT_TRUE(relogin);
    EXPECT_EQ((*relogin)["data"]["PlayFabId"], playerId);
    EXPECT_EQ((*relogin)["data"]["NewlyCreated"], false);
  }  // the destructor stops it
  std::filesystem::remove_all(root);
}

TEST(EmbeddedServiceTest, UnusableDataFolderIsReportedAndLeavesItStopped) {
  std::string root = TempFolder();
  // The temporary stream is closed at the end of this statement, so the file is on disk before the
  // service tries to make a folder beneath it.
  std::ofstream(root + "/taken") << "a file where the folder should be";
  // Constructed outside the try block: a bad folder may not throw here, it has to be reported by
  // Start.
  EmbeddedService service(root + "/taken/deckstar");
  try {
    service.Start();
    ADD_FAILURE() << "started over a file";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(root + "/taken"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(service.IsRunning());
  EXPECT_EQ(service.BaseUrl(), "");
  std::filesystem::remove_all(root);
}

// The library underneath ignores a stop before its listener has begun; Stop must not wait forever.
TEST(ServiceServerTest, StopRightAfterStartReturns) {
  ServiceOptions options;
  options.DatabasePath =
      (std::filesystem::temp_directory_path() / ("deckstar-stop-" + std::to_string(getpid()) + ".sqlite")).string();
  ServiceServer server(options);
  // One server object goes through many rounds because the gap between starting and listening is
  // short and a single round could miss it. Port 0 lets the system pick a free port each time.
  for (int round = 0; round < 200; ++round) {
    server.Start("127.0.0.1", 0);
    server.Stop();
    ASSERT_FALSE(server.IsRunning());
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(options.DatabasePath + suffix);
}

// A second service on a port in use must fail rather than share the port and its connections.
TEST(ServiceServerTest, APortInUseIsRefused) {
  std::string stem = (std::filesystem::temp_directory_path() / ("deckstar-port-" + std::to_string(getpid()))).string();
  ServiceOptions first;
  // With separate databases, the shared port is the one thing left for the second service to fail
  // on.
  first.DatabasePath = stem + "-a.sqlite";
  ServiceOptions second;
  second.DatabasePath = stem + "-b.sqlite";
  ServiceServer serving(first);
  // Asked for port 0, Start returns the port really bound, which the second service then requests.
  int port = serving.Start("127.0.0.1", 0);
  ServiceServer intruder(second);
  EXPECT_THROW(intruder.Start("127.0.0.1", port), std::runtime_error);
  EXPECT_FALSE(intruder.IsRunning());
  for (const auto& options : {first, second}) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(options.DatabasePath + suffix);
  }
}

// Sets (or with nullptr unsets) an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name(name) {
    // Copied into a string, since the pointer from getenv may no longer hold after setenv or
    // unsetenv.
    if (const char* old = std::getenv(name)) previous = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // A variable that was set but empty is put back as empty, and one that was not set is removed
  // again. The optional keeps the two apart.
  ~ScopedEnv() { previous ? setenv(name, previous->c_str(), 1) : unsetenv(name); }

 private:
  // Holds the pointer, not a copy, so the name must outlive the object. The callers here pass
  // literals.
  const char* name;
  std::optional<std::string> previous;
};

TEST(DataFolderTest, FollowsTheGamesDataFolderRules) {
  struct Case {
    const char* Name;
    const char* Xdg;
    const char* Home;
    std::string Expected;
  } cases[] = {
      {"absolute XDG_DATA_HOME", "/srv/data/", "/home/ann", "/srv/data/deckstar"},
      {"relative XDG_DATA_HOME is ignored", "data", "/home/ann", "/home/ann/.local/share/deckstar"},
      {"empty XDG_DATA_HOME counts as unset", "", "/home/ann/", "/home/ann/.local/share/deckstar"},
      {"no XDG_DATA_HOME", nullptr, "/home/bob", "/home/bob/.local/share/deckstar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Both objects end with the loop's pass, so each case starts from the real environment and not
    // from the previous case.
    ScopedEnv xdg("XDG_DATA_HOME", c.Xdg);
    ScopedEnv home("HOME", c.Home);
    EXPECT_EQ(DataFolder::Path(), c.Expected);
    EXPECT_EQ(DataFolder::DefaultDatabasePath(), c.Expected + "/service.sqlite");
  }
}

}  // namespace
}  // namespace deckstar::service
