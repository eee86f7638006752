#pragma once

#include <memory>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "http/ServiceServer.h"

namespace deckstar::service::test {

using nlohmann::json;

// A player as a client knows it after a login.
struct TestPlayer {
  std::string PlayFabId;
  std::string Ticket;
  std::string EntityToken;
  std::string EntityId;
  json Login;

  json EntityKey() const { return {{"Id", EntityId}, {"Type", "title_player_account"}}; }
};

struct Reply {
  int Status = 0;
  json Body;

  bool Ok() const { return Body.value("code", 0) == 200 && Body.contains("data"); }
  std::string Error() const { return Body.value("error", std::string()); }
  const json& Data() const { return Body.at("data"); }
};

// A real service on a loopback port over a fresh SQLite file, and an HTTP client for it.
class ServiceHarness {
 public:
  explicit ServiceHarness(ServiceOptions options = {});
  ~ServiceHarness();

  // Stops the service and starts a new one on the same database file.
  void Restart();
  ServiceServer& Server() { return *server; }
  const std::string& DatabasePath() const { return databasePath; }
  int Port() const { return port; }

  Reply Post(const std::string& path, const json& body, const std::string& ticket = {},
             const std::string& entityToken = {}) const;
  Reply PostRaw(const std::string& path, const std::string& body, const std::string& contentType,
                const httplib::Headers& headers = {}) const;

  TestPlayer LoginDevice(const std::string& deviceId, const json& info = json::object()) const;
  Reply Execute(const TestPlayer& player, const std::string& function, const json& parameter) const;
  // The FunctionResult of a successful ExecuteCloudScript (fails the test otherwise).
  json Function(const TestPlayer& player, const std::string& function, const json& parameter) const;
  Reply GetObjects(const TestPlayer& player, const json& entity) const;
  Reply SetObjects(const TestPlayer& player, const json& entity, const std::vector<json>& objects,
                   std::optional<int64_t> expectedVersion = 0) const;
  json Inventory(const TestPlayer& player) const;
  int64_t Balance(const TestPlayer& player) const;

  static std::string TempPath(const std::string& stem);

 private:
  ServiceOptions options;
  std::string databasePath;
  std::unique_ptr<ServiceServer> server;
  int port = 0;
};

}  // namespace deckstar::service::test
