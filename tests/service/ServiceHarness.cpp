/*
 * Runs a ServiceServer inside the test program and talks to it over real HTTP, so a test takes the
 * same route as a client. The typed helpers build a body, Post adds the credential headers, and
 * PostRaw sends the request and turns the answer into a Reply. A login comes first, because its
 * TestPlayer holds the ticket that the client calls send and the entity token that the object
 * calls send. Helpers that unpack an answer record a test failure and return an empty value or -1
 * when the service refuses the call.
 */
#include "ServiceHarness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

namespace deckstar::service::test {

// The process id keeps test programs that run at the same time apart, and the counter keeps calls
// within one program apart: stem "service" in process 812 gives service-812-0.sqlite, then
// service-812-1.sqlite. Only the directory is created here, not the file.
std::string ServiceHarness::TempPath(const std::string& stem) {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() / "deckstar-service-tests";
  std::filesystem::create_directories(dir);
  return (dir / (stem + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".sqlite")).string();
}

ServiceHarness::ServiceHarness(ServiceOptions givenOptions) : options(std::move(givenOptions)) {
  // The chosen path is written back into options, because Restart builds the next server from them
  // and must reach the same file.
  if (options.DatabasePath.empty()) options.DatabasePath = TempPath("service");
  databasePath = options.DatabasePath;
  server = std::make_unique<ServiceServer>(options);
  // Port 0 lets the system pick a free port, so several harnesses can run at once; requests must
  // use the number that Start returns.
  port = server->Start("127.0.0.1", 0);
}

ServiceHarness::~ServiceHarness() {
  // The server is destroyed before its files are removed. SQLite keeps its write-ahead log and
  // shared memory beside the database as -wal and -shm, and removing a file that does not exist is
  // no error.
  server.reset();
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(databasePath + suffix);
}

void ServiceHarness::Restart() {
  // Without this reset the new server would be built while the old one still had the database
  // open. The port can change here, so a test must ask for it again after a restart.
  server.reset();
  server = std::make_unique<ServiceServer>(options);
  port = server->Start("127.0.0.1", 0);
}

Reply ServiceHarness::PostRaw(const std::string& path, const std::string& body, const std::string& contentType,
                              const httplib::Headers& headers) const {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(30, 0);
  client.set_tcp_nodelay(true);
  auto result = client.Post(path.c_str(), headers, body, contentType.c_str());
  if (!result) {
    ADD_FAILURE() << "no HTTP answer for " << path;
    return {};
  }
  Reply reply;
  reply.Status = result->status;
  // The last argument turns parse exceptions off, so bad JSON comes back as a discarded value and
  // the failure can show the raw text.
  reply.Body = json::parse(result->body, nullptr, false);
  if (reply.Body.is_discarded()) ADD_FAILURE() << "answer is not JSON: " << result->body;
  return reply;
}

Reply ServiceHarness::Post(const std::string& path, const json& body, const std::string& ticket,
                           const std::string& entityToken) const {
  httplib::Headers headers;
  // An empty credential sends no header at all, which lets tests tell a missing credential from a
  // wrong one.
  if (!ticket.empty()) headers.emplace("X-Authorization", ticket);
  if (!entityToken.empty()) headers.emplace("X-EntityToken", entityToken);
  return PostRaw(path, body.dump(), "application/json", headers);
}

TestPlayer ServiceHarness::LoginDevice(const std::string& deviceId, const json& info) const {
  Reply reply = Post("/Client/LoginWithAndroidDeviceID", {{"TitleId", "DECK1"},
                                                          {"AndroidDeviceId", deviceId},
                                                          {"AndroidDevice", "Test"},
                                                          {"OS", "Linux"},
                                                          {"CreateAccount", true},
                                                          {"InfoRequestParameters", info}});
  TestPlayer player;
  if (!reply.Ok()) {
    ADD_FAILURE() << "device login failed: " << reply.Body.dump();
    return player;
  }
  const json& data = reply.Data();
  player.PlayFabId = data["PlayFabId"];
  player.Ticket = data["SessionTicket"];
  player.EntityToken = data["EntityToken"]["EntityToken"];
  player.EntityId = data["EntityToken"]["Entity"]["Id"];
  // The whole answer is kept for tests that need members not copied above, such as
  // TokenExpiration.
  player.Login = data;
  return player;
}

Reply ServiceHarness::Execute(const TestPlayer& player, const std::string& function, const json& parameter) const {
  return Post("/Client/ExecuteCloudScript", {{"FunctionName", function}, {"FunctionParameter", parameter}},
              player.Ticket);
}

json ServiceHarness::Function(const TestPlayer& player, const std::string& function, const json& parameter) const {
  Reply reply = Execute(player, function, parameter);
  // The envelope can report success while its data carries an Error member, so both are checked.
  if (!reply.Ok() || reply.Data().contains("Error")) {
    ADD_FAILURE() << function << " failed: " << reply.Body.dump();
    return json();
  }
  return reply.Data()["FunctionResult"];
}

Reply ServiceHarness::GetObjects(const TestPlayer& player, const json& entity) const {
  return Post("/Object/GetObjects", {{"Entity", entity}}, {}, player.EntityToken);
}

Reply ServiceHarness::SetObjects(const TestPlayer& player, const json& entity, const std::vector<json>& objects,
                                 std::optional<int64_t> expectedVersion) const {
  json body = {{"Entity", entity}, {"Objects", json(objects)}};
  // Only nullopt leaves the version out; 0 is a value and is sent as 0.
  if (expectedVersion) body["ExpectedProfileVersion"] = *expectedVersion;
  return Post("/Object/SetObjects", body, {}, player.EntityToken);
}

json ServiceHarness::Inventory(const TestPlayer& player) const {
  Reply reply = GetObjects(player, player.EntityKey());
  if (!reply.Ok()) {
    ADD_FAILURE() << "GetObjects failed: " << reply.Body.dump();
    return json();
  }
  const json& objects = reply.Data()["Objects"];
  // The check must come before the lookup, because operator[] on a const json must not be given a
  // missing key. A player without this object yields null with no failure recorded.
  if (!objects.contains("InventoryData")) return json();
  return objects["InventoryData"]["DataObject"];
}

int64_t ServiceHarness::Balance(const TestPlayer& player) const {
  Reply reply = Post("/Client/GetUserInventory", json::object(), player.Ticket);
  if (!reply.Ok()) {
    ADD_FAILURE() << "GetUserInventory failed: " << reply.Body.dump();
    return -1;
  }
  return reply.Data()["VirtualCurrency"]["CR"].get<int64_t>();
}

}  // namespace deckstar::service::test
