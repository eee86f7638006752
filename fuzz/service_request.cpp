// Drives the local service's router with arbitrary calls, as they come off the wire: the first
// byte picks the operation, the second which credentials and content type go with it, and the
// rest is the body. "@E" in the body stands for the fuzz player's own entity id, so that the
// fuzzer gets past the caller check into the operations. Every answer must be one of the two
// envelopes, with the code matching the HTTP status.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "api/ServiceApi.h"
#include "api/ServiceContext.h"
#include "core/TitleConfig.h"
#include "store/Database.h"

namespace {

using namespace deckstar::service;
using nlohmann::json;

const char* const Paths[] = {
    "/Client/LoginWithAndroidDeviceID", "/Client/LoginWithPlayFab",       "/Client/LoginWithEmailAddress",
    "/Client/AddUsernamePassword",      "/Client/UpdateUserTitleDisplayName", "/Client/AddOrUpdateContactEmail",
    "/Client/GetUserInventory",         "/Client/ExecuteCloudScript",     "/Object/GetObjects",
    "/Object/SetObjects",               "/Client/NoSuchOperation",
};

struct Fixture {
  Fixture() : config(TitleConfig::Builtin()) {
    char pattern[] = "/tmp/deckstar-fuzz-service-XXXXXX";
    folder = mkdtemp(pattern);
    options.DatabasePath = folder + "/service.sqlite";
    database = std::make_unique<Database>(options.DatabasePath);
    context = std::make_unique<ServiceContext>(ServiceContext{config, *database, options});
    api = std::make_unique<ServiceApi>(*context);

    ApiRequest login;
    login.Path = "/Client/LoginWithAndroidDeviceID";
    login.Body = R"({"TitleId":"DECK1","AndroidDeviceId":"fuzz-player","CreateAccount":true})";
    json data = json::parse(api->Handle(login).Body).at("data");
    ticket = data.at("SessionTicket");
    entityToken = data.at("EntityToken").at("EntityToken");
    entityId = data.at("EntityToken").at("Entity").at("Id");
  }

  ~Fixture() {
    api.reset();
    context.reset();
    database.reset();
    std::filesystem::remove_all(folder);
  }

  TitleConfig config;
  ServiceOptions options;
  std::string folder;
  std::unique_ptr<Database> database;
  std::unique_ptr<ServiceContext> context;
  std::unique_ptr<ServiceApi> api;
  std::string ticket;
  std::string entityToken;
  std::string entityId;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  Fixture& fixture = Shared();
  uint8_t flags = data[1];
  ApiRequest request;
  request.Path = Paths[data[0] % (sizeof Paths / sizeof Paths[0])];
  if (flags & 1) request.SessionTicket = fixture.ticket;
  if (flags & 2) request.EntityToken = fixture.entityToken;
  if (flags & 4) request.SessionTicket = fixture.entityToken;  // a token of the other kind
  if (flags & 8) request.ContentType = "application/json; charset=utf-8";
  if (flags & 16) request.ContentType = "text/plain";
  request.Body.assign(reinterpret_cast<const char*>(data) + 2, size - 2);
  for (size_t at = request.Body.find("@E"); at != std::string::npos; at = request.Body.find("@E", at)) {
    request.Body.replace(at, 2, fixture.entityId);
    at += fixture.entityId.size();
  }

  ApiResponse response = fixture.api->Handle(request);
  json answer = json::parse(response.Body, nullptr, false);
  Check(answer.is_object());
  Check(answer.value("code", 0) == response.Status);
  if (response.Status == 200) {
    Check(answer.contains("data") && answer.value("status", "") == "OK");
  } else {
    Check(answer.contains("error") && answer.contains("errorCode") && answer.contains("errorMessage"));
    Check(response.Status != 500);  // a bad request is the caller's fault, never an internal error
  }
  return 0;
}
