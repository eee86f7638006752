// The deckstar-service program as a user runs it: options, usage errors, the printed
// configuration, serving, stopping on a signal and starting again on the same database.
#include <gtest/gtest.h>

#include <httplib.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "ServiceHarness.h"
#include "ServiceProcess.h"
#include "core/DataFolder.h"
#include "core/TitleConfig.h"

namespace deckstar::service::test {
namespace {

// The stream is a temporary that is destroyed at the end of its statement, so the text is flushed
// and the file closed before a child process opens it. The caller removes the file.
std::string WriteFile(const std::string& stem, const std::string& text) {
  std::string path = ServiceHarness::TempPath(stem);
  std::ofstream(path) << text;
  return path;
}

// A request without a response gives a null value, and a body that is not JSON gives a discarded
// one, since parse is told not to throw. The client lives only for this call, so no connection
// stays open afterwards.
json PostJson(int port, const std::string& path, const json& body, const httplib::Headers& headers = {}) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(30, 0);
  auto result = client.Post(path.c_str(), headers, body.dump(), "application/json");
  if (!result) return json();
  return json::parse(result->body, nullptr, false);
}

// CreateAccount is set each time, so the same call makes the player in the first run and finds it
// in the second; NewlyCreated tells the two apart.
json DeviceLogin(int port, const std::string& device) {
  return PostJson(port, "/Client/LoginWithAndroidDeviceID",
                  {{"TitleId", "DECK1"}, {"AndroidDeviceId", device}, {"CreateAccount", true}});
}

// For the help text only the option names are checked, so its wording may change. The version line
// must match exactly, including the newline.
TEST(CommandLineTest, HelpAndVersion) {
  auto help = ServiceProcess::Run({"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  for (const char* option : {"--listen", "--host", "--port", "--database", "--config", "--print-config", "--version"}) {
    EXPECT_NE(help.Out.find(option), std::string::npos) << option;
  }
  auto version = ServiceProcess::Run({"--version"});
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Out, std::string("deckstar-service ") + DECKSTAR_VERSION + "\n");
}

TEST(CommandLineTest, UsageErrorsAreClearAndExitWithTwo) {
  // Valid JSON with a TitleId but without TitleData, so the refusal comes from the check of its
  // members and not from the parser.
  std::string brokenConfig = WriteFile("broken-config", R"({"TitleId": "DECK1"})");
  // An ordinary file used as if it were a folder, so no database can be created below it.
  std::string notAFolder = WriteFile("not-a-folder", "x");
  // Mentions is text that must appear in the error output, so that the user learns which option or
  // path was wrong. The database rows ask for port 0, which keeps a busy port from being the cause
  // of the failure.
  struct Case {
    const char* Name;
    std::vector<std::string> Args;
    std::string Mentions;
  } cases[] = {
      {"unknown option", {"--bogus"}, "--bogus"},
      {"listen without a port", {"--listen", "localhost"}, "HOST:PORT"},
      {"port out of range in --listen", {"--listen", "127.0.0.1:70000"}, "HOST:PORT"},
      {"port out of range", {"--port", "70000"}, "--port"},
      {"port not a number", {"--port", "seven"}, "--port"},
      {"--listen together with --port", {"--listen", "127.0.0.1:1", "--port", "2"}, "excludes"},
      {"missing configuration file", {"--config", "/nonexistent/title.json"}, "/nonexistent/title.json"},
      {"configuration without its members", {"--config", brokenConfig}, "TitleData"},
      {"database in a missing folder", {"--database", "/nonexistent-folder/service.sqlite", "--port", "0"},
       "/nonexistent-folder/service.sqlite"},
      {"database under a file", {"--db", notAFolder + "/service.sqlite", "--port", "0"}, notAFolder},
      {"worker threads out of range", {"--threads", "0"}, "--threads"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto run = ServiceProcess::Run(c.Args);
    EXPECT_EQ(run.ExitCode, 2) << run.Err;
    EXPECT_NE(run.Err.find(c.Mentions), std::string::npos) << run.Err;
    // The program must give up before it announces a port, so a bad option or database never
    // leaves it serving for a moment.
    EXPECT_EQ(run.Err.find("listening on"), std::string::npos) << run.Err;
  }
  std::filesystem::remove(brokenConfig);
  std::filesystem::remove(notAFolder);
}

TEST(CommandLineTest, PrintConfigShowsTheEffectiveConfiguration) {
  auto builtin = ServiceProcess::Run({"--print-config", "--host", "::1", "--port", "8123", "--db", "/tmp/x.sqlite"});
  ASSERT_EQ(builtin.ExitCode, 0) << builtin.Err;
  json shown = json::parse(builtin.Out, nullptr, false);
  ASSERT_TRUE(shown.is_object()) << builtin.Out;
  EXPECT_EQ(shown["TitleId"], "DECK1");
  // An IPv6 host is put in brackets, since the colon before the port could not be told from those
  // in the address: "::1" and 8123 become "[::1]:8123".
  EXPECT_EQ(shown["Listen"], "[::1]:8123");
  EXPECT_EQ(shown["Database"], "/tmp/x.sqlite");
  EXPECT_EQ(shown["TitleData"]["LootBoxCost"], "400");
  EXPECT_EQ(shown["Defaults"]["StartingCredits"], 500);
  EXPECT_FALSE(std::filesystem::exists("/tmp/x.sqlite")) << "printing the configuration opened the database";

  // Starts from the complete built-in configuration, because a file that lacks required members is
  // refused. Two values are changed to show that they come from the file.
  json changed = TitleConfig::Builtin().ToJson();
  changed["TitleData"]["LootBoxCost"] = "150";
  changed["Defaults"]["StartingCredits"] = 40;
  std::string path = WriteFile("config", changed.dump());
  auto fromFile = ServiceProcess::Run({"--print-config", "--config", path});
  ASSERT_EQ(fromFile.ExitCode, 0) << fromFile.Err;
  shown = json::parse(fromFile.Out, nullptr, false);
  EXPECT_EQ(shown["TitleData"]["LootBoxCost"], "150");
  EXPECT_EQ(shown["Defaults"]["StartingCredits"], 40);
  // No address or database was given in this run, so these two show the defaults, independent of
  // the configuration file.
  EXPECT_EQ(shown["Listen"], "127.0.0.1:7890");
  EXPECT_EQ(shown["Database"], DataFolder::DefaultDatabasePath());
  std::filesystem::remove(path);
}

// Two runs share one database file. The first creates and names an account and is stopped with
// SIGTERM; the second must find the same player by device and by name, and is stopped with SIGINT.
TEST(CommandLineTest, ServesStopsOnSignalsAndKeepsAccountsAcrossRuns) {
  std::string database = ServiceHarness::TempPath("program");
  const std::string password = "Wh1sper-Quiet";
  std::string playerId;
  std::string ticket;
  {
    // Port 0 lets the system pick a free port, so the test cannot collide with another service.
    // WaitForPort then finds out which one it was.
    ServiceProcess process({"--port", "0", "--database", database});
    std::optional<int> port = process.WaitForPort();
    ASSERT_TRUE(port) << process.Err();
    json login = DeviceLogin(*port, "program-device");
    ASSERT_EQ(login["code"], 200) << login.dump();
    playerId = login["data"]["PlayFabId"];
    ticket = login["data"]["SessionTicket"];
    json linked = PostJson(*port, "/Client/AddUsernamePassword",
                           {{"Username", "Runner"}, {"Email", "runner@example.com"}, {"Password", password}},
                           {{"X-Authorization", ticket}});
    ASSERT_EQ(linked["code"], 200) << linked.dump();
    // The login fails on purpose and its reply is ignored. It sends the wrong password through the
    // program, so that the search of the log for "wrong1" below means something.
    PostJson(*port, "/Client/LoginWithPlayFab", {{"TitleId", "DECK1"}, {"Username", "Runner"}, {"Password", "wrong1"}});
    // An idle kept-alive connection must not hold up the stop.
    httplib::Client idle("127.0.0.1", *port);
    idle.set_keep_alive(true);
    // The client is destroyed only at the end of the block, after Wait, so its connection is still
    // open when the signal arrives.
    ASSERT_TRUE(idle.Post("/Client/GetUserInventory", {{"X-Authorization", ticket}}, "{}", "application/json"));

    process.Signal(SIGTERM);
    auto finished = process.Wait();
    EXPECT_EQ(finished.ExitCode, 0) << finished.Err;
    EXPECT_NE(finished.Err.find("SIGTERM"), std::string::npos) << finished.Err;
    EXPECT_NE(finished.Err.find("stopped"), std::string::npos) << finished.Err;
    // The log tells what happens, never a secret.
    EXPECT_EQ(finished.Err.find(ticket), std::string::npos) << finished.Err;
    EXPECT_EQ(finished.Err.find(password), std::string::npos) << finished.Err;
    EXPECT_EQ(finished.Err.find("wrong1"), std::string::npos) << finished.Err;
  }
  {
    // Uses the other spellings, --listen and --db, for the same settings as the first run.
    ServiceProcess process({"--listen", "127.0.0.1:0", "--db", database});
    std::optional<int> port = process.WaitForPort();
    ASSERT_TRUE(port) << process.Err();
    json again = DeviceLogin(*port, "program-device");
    EXPECT_EQ(again["data"]["PlayFabId"], playerId);
    EXPECT_EQ(again["data"]["NewlyCreated"], false);
    json named = PostJson(*port, "/Client/LoginWithPlayFab",
                          {{"TitleId", "DECK1"}, {"Username", "Runner"}, {"Password", password}});
    // The login by name shows that the user name and a usable form of the password were stored,
    // and not just the device id.
    EXPECT_EQ(named["data"]["PlayFabId"], playerId) << named.dump();
    process.Signal(SIGINT);
    auto finished = process.Wait();
    EXPECT_EQ(finished.ExitCode, 0) << finished.Err;
    EXPECT_NE(finished.Err.find("SIGINT"), std::string::npos) << finished.Err;
  }
  // SQLite in write-ahead mode may leave -wal and -shm files beside the database. Removing a file
  // that does not exist returns false and does not throw, so the loop needs no check.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(database + suffix);
}

}  // namespace
}  // namespace deckstar::service::test
