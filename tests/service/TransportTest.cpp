// The wire envelope and the checks every call passes through, over real HTTP.
#include <gtest/gtest.h>

#include "ServiceHarness.h"

namespace deckstar::service::test {
namespace {

// Googletest builds a new fixture for each test, so every test here has its own server and
// database, and accounts from one are not seen by another.
class TransportTest : public ::testing::Test {
 protected:
  ServiceHarness service;
};

TEST_F(TransportTest, SuccessEnvelopeCarriesCodeStatusAndData) {
  TestPlayer player = service.LoginDevice("device-envelope");
  Reply reply = service.Post("/Client/GetUserInventory", json::object(), player.Ticket);
  EXPECT_EQ(reply.Status, 200);
  EXPECT_EQ(reply.Body["code"], 200);
  EXPECT_EQ(reply.Body["status"], "OK");
  // A new account starts with the 500 credits that the built-in configuration sets as
  // StartingCredits.
  EXPECT_EQ(reply.Data()["VirtualCurrency"]["CR"], 500);
  EXPECT_EQ(reply.Data()["Inventory"], json::array());
  EXPECT_TRUE(reply.Data()["VirtualCurrencyRechargeTimes"].is_object());
}

// One malformed request and the answer it must get. Status is expected twice, as the HTTP status
// and as the code in the envelope.
struct BadRequestCase {
  const char* Name;
  std::string Path;
  std::string Body;
  std::string ContentType;
  std::string Error;
  int ErrorCode;
  int Status;
};

// The cases go through PostRaw, since Post would always send well-formed JSON with the right
// content type. The bytes ff and fe cannot occur in UTF-8, and the oversized body is 2 << 20, or
// 2097152, spaces. A missing title id is a parameter error, while a wrong one has its own error.
// All cases hit the same running server, so the login at the end shows that none of them brought
// it down.
TEST_F(TransportTest, MalformedRequestsGetErrorEnvelopesAndServiceKeepsServing) {
  const std::string login = "/Client/LoginWithAndroidDeviceID";
  const BadRequestCase cases[] = {
      {"wrong content type", login, R"({"TitleId":"DECK1"})", "text/plain", "InvalidContentType", 1144, 415},
      {"broken JSON", login, R"({"TitleId":)", "application/json", "InvalidJSONContent", 1200, 400},
      {"JSON that is not an object", login, "[1,2]", "application/json", "InvalidJSONContent", 1200, 400},
      {"nesting too deep", login, std::string(5000, '[') + std::string(5000, ']'), "application/json",
       "InvalidJSONContent", 1200, 400},
      {"invalid UTF-8", login, "{\"TitleId\":\"\xff\xfe\"}", "application/json", "InvalidJSONContent", 1200, 400},
      {"wrong title", login, R"({"TitleId":"OTHER","AndroidDeviceId":"d","CreateAccount":true})", "application/json",
       "InvalidTitleId", 1004, 400},
      {"title id missing on a login", login, R"({"AndroidDeviceId":"d","CreateAccount":true})", "application/json",
       "InvalidParams", 1000, 400},
      {"field of the wrong type", login, R"({"TitleId":"DECK1","AndroidDeviceId":7})", "application/json",
       "InvalidParams", 1000, 400},
      {"unknown operation", "/Client/DeleteEverything", "{}", "application/json", "InvalidRequest", 1071, 400},
      {"body over the limit", login, std::string(2 << 20, ' '), "application/json", "DataLengthExceeded", 1146, 413},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Reply reply = service.PostRaw(c.Path, c.Body, c.ContentType);
    EXPECT_EQ(reply.Status, c.Status);
    EXPECT_EQ(reply.Body["code"], c.Status);
    EXPECT_EQ(reply.Error(), c.Error);
    EXPECT_EQ(reply.Body["errorCode"], c.ErrorCode);
    EXPECT_TRUE(reply.Body["errorMessage"].is_string());
  }
  // Field errors name the field.
  Reply typed = service.PostRaw(login, R"({"TitleId":"DECK1","AndroidDeviceId":7})", "application/json");
  // The message says what is wrong in words; errorDetails lets a client find the field by its
  // name.
  EXPECT_TRUE(typed.Body["errorDetails"]["AndroidDeviceId"].is_array());
  // And the service still answers good calls.
  EXPECT_FALSE(service.LoginDevice("device-after-bad-requests").Ticket.empty());
}

// Uses httplib directly because the harness can only send POST. The ASSERT guards the dereference
// of the result below it.
TEST_F(TransportTest, OtherMethodsAreRefusedWithEnvelope) {
  httplib::Client client("127.0.0.1", service.Port());
  auto result = client.Get("/Client/GetUserInventory");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 405);
  EXPECT_EQ(json::parse(result->body)["error"], "InvalidRequest");
}

// The unknown ticket starts with a real player id, so knowing the id must not be enough. The last
// case sends a valid credential of the other kind, which shows that the two cannot be swapped.
TEST_F(TransportTest, PlayerCallsNeedAValidSessionTicket) {
  TestPlayer player = service.LoginDevice("device-auth");
  struct Case {
    const char* Name;
    std::string Ticket;
    std::string Error;
  } cases[] = {
      {"no ticket", "", "NotAuthenticated"},
      {"unknown ticket", player.PlayFabId + "-forged", "InvalidSessionTicket"},
      {"entity token used as ticket", player.EntityToken, "InvalidSessionTicket"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // All five paths get the same body, though its field belongs to ExecuteCloudScript. The ticket
    // must therefore be judged before the parameters, or some paths would complain about those
    // instead.
    for (const char* path : {"/Client/GetUserInventory", "/Client/ExecuteCloudScript", "/Client/AddUsernamePassword",
                             "/Client/UpdateUserTitleDisplayName", "/Client/AddOrUpdateContactEmail"}) {
      Reply reply = service.Post(path, {{"FunctionName", "awardCredits"}}, c.Ticket);
      EXPECT_EQ(reply.Error(), c.Error) << path;
      EXPECT_EQ(reply.Status, 401) << path;
    }
  }
}

// A missing token and a wrong one have different errors. The session ticket in the last case is
// valid in its own header, but must not count as an entity token.
TEST_F(TransportTest, EntityCallsNeedAValidEntityToken) {
  TestPlayer player = service.LoginDevice("device-entity-auth");
  struct Case {
    const char* Name;
    std::string Token;
    std::string Error;
  } cases[] = {
      {"no token", "", "EntityTokenMissing"},
      {"unknown token", "forged-token", "EntityTokenInvalid"},
      {"session ticket used as token", player.Ticket, "EntityTokenInvalid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const char* path : {"/Object/GetObjects", "/Object/SetObjects"}) {
      Reply reply = service.Post(path, {{"Entity", player.EntityKey()}, {"Objects", json::array()}}, {}, c.Token);
      EXPECT_EQ(reply.Error(), c.Error) << path;
    }
  }
}

// Builds its own harness, because the lifetime has to be set before the server starts. With 0
// seconds the login still succeeds, but what it hands out has already expired. An expired ticket
// gets the same error as an unknown one, while an expired entity token has an error of its own.
TEST(TransportExpiryTest, ExpiredTicketsAndTokensAreRefused) {
  ServiceOptions options;
  options.SessionLifetimeSeconds = 0;
  ServiceHarness service(options);
  TestPlayer player = service.LoginDevice("device-expiry");
  EXPECT_EQ(service.Post("/Client/GetUserInventory", json::object(), player.Ticket).Error(), "InvalidSessionTicket");
  EXPECT_EQ(service.GetObjects(player, player.EntityKey()).Error(), "EntityTokenExpired");
}

// Logs in twice on one device, so the differences cannot come from the account. The length check
// takes off the player id and one separator; 32 bytes are 256 bits, and at 6 bits a character that
// needs 43 characters without padding.
TEST_F(TransportTest, TicketsAreLongRandomAndDistinct) {
  TestPlayer first = service.LoginDevice("device-random");
  TestPlayer again = service.LoginDevice("device-random");
  EXPECT_NE(first.Ticket, again.Ticket);
  EXPECT_NE(first.EntityToken, again.EntityToken);
  // The random part alone is 32 bytes in URL-safe base64.
  EXPECT_GE(first.Ticket.size() - first.PlayFabId.size() - 1, 43u);
  EXPECT_FALSE(first.Login["EntityToken"]["TokenExpiration"].get<std::string>().empty());
  // Both tickets stay valid.
  EXPECT_EQ(service.Balance(first), 500);
  EXPECT_EQ(service.Balance(again), 500);
}

}  // namespace
}  // namespace deckstar::service::test
