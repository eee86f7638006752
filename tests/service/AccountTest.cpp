// Logins, named accounts, display names and contact addresses.
#include <gtest/gtest.h>

#include "ServiceHarness.h"

namespace deckstar::service::test {
namespace {

// Asks for every section that the login tests read from InfoResultPayload. In the last entry the
// outer braces make the object and the inner ones its single pair; with one pair of braces fewer,
// nlohmann::json would build an array.
const json FullInfo = {{"GetPlayerProfile", true},
                       {"GetTitleData", true},
                       {"GetUserAccountInfo", true},
                       {"GetUserData", true},
                       {"GetUserReadOnlyData", true},
                       {"GetUserInventory", true},
                       {"GetUserVirtualCurrency", true},
                       {"ProfileConstraints", {{"ShowContactEmailAddresses", true}}}};

// GoogleTest builds a new fixture, and with it a new ServiceHarness, for each test, so a test sets
// up the players it needs and does not rely on those of another.
class AccountTest : public ::testing::Test {
 protected:
  // The ticket decides which account gets the name. The reply is returned unchecked, so the same
  // helper serves both successes and refusals.
  Reply AddUsername(const TestPlayer& player, const std::string& username, const std::string& email,
                    const std::string& password) {
    return service.Post("/Client/AddUsernamePassword",
                        {{"Username", username}, {"Email", email}, {"Password", password}}, player.Ticket);
  }
  // The default is an empty object rather than a default-constructed json, which would be null,
  // because the service checks that InfoRequestParameters is an object.
  Reply LoginName(const std::string& username, const std::string& password, const json& info = json::object()) {
    return service.Post("/Client/LoginWithPlayFab", {{"TitleId", "DECK1"},
                                                     {"Username", username},
                                                     {"Password", password},
                                                     {"InfoRequestParameters", info}});
  }
  Reply LoginEmail(const std::string& email, const std::string& password) {
    return service.Post("/Client/LoginWithEmailAddress",
                        {{"TitleId", "DECK1"}, {"Email", email}, {"Password", password}});
  }

  ServiceHarness service;
};

// The device id alone identifies the account. The second login must find the same PlayFabId and
// entity id, while another device id leads to a different player.
TEST_F(AccountTest, DeviceLoginCreatesOnFirstSightAndFindsTheSameAccountLater) {
  TestPlayer first = service.LoginDevice("device-a", FullInfo);
  EXPECT_TRUE(first.Login["NewlyCreated"].get<bool>());
  EXPECT_EQ(first.Login["EntityToken"]["Entity"]["Type"], "title_player_account");
  const json& info = first.Login["InfoResultPayload"];
  // Title data values are text, even for numbers, whereas the currency balance on the next line is
  // a real number.
  EXPECT_EQ(info["TitleData"]["LootBoxCost"], "400");
  EXPECT_EQ(info["UserVirtualCurrency"]["CR"], 500);
  EXPECT_EQ(info["AccountInfo"]["PlayFabId"], first.PlayFabId);
  EXPECT_EQ(info["AccountInfo"]["TitleInfo"]["TitlePlayerAccount"]["Id"], first.EntityId);
  EXPECT_EQ(info["UserInventory"], json::array());
  EXPECT_TRUE(info["UserData"].is_object());
  EXPECT_TRUE(info["UserReadOnlyData"].is_object());
  EXPECT_FALSE(info.contains("PlayerProfile")) << "a player made by this login has no profile yet";

  TestPlayer again = service.LoginDevice("device-a", FullInfo);
  EXPECT_FALSE(again.Login["NewlyCreated"].get<bool>());
  EXPECT_EQ(again.PlayFabId, first.PlayFabId);
  EXPECT_EQ(again.EntityId, first.EntityId);
  EXPECT_EQ(again.Login["InfoResultPayload"]["PlayerProfile"]["PlayerId"], first.PlayFabId);
  // The list was asked for through ProfileConstraints, so it is present and empty here. Without
  // that constraint the member would be missing.
  EXPECT_EQ(again.Login["InfoResultPayload"]["PlayerProfile"]["ContactEmailAddresses"], json::array());

  EXPECT_NE(service.LoginDevice("device-b").PlayFabId, first.PlayFabId);
}

// The two cases with device id "d" are malformed in one member each but do ask for an account. The
// login after the loop uses the same id, so it would succeed if either request had created a
// player before its parameters were checked.
TEST_F(AccountTest, DeviceLoginErrors) {
  struct Case {
    const char* Name;
    json Body;
    std::string Error;
  } cases[] = {
      {"unknown device without CreateAccount", {{"TitleId", "DECK1"}, {"AndroidDeviceId", "never-seen"}},
       "AccountNotFound"},
      {"no device id", {{"TitleId", "DECK1"}, {"CreateAccount", true}}, "InvalidParams"},
      {"empty device id", {{"TitleId", "DECK1"}, {"AndroidDeviceId", ""}, {"CreateAccount", true}}, "InvalidParams"},
      {"CreateAccount not a boolean", {{"TitleId", "DECK1"}, {"AndroidDeviceId", "d"}, {"CreateAccount", "yes"}},
       "InvalidParams"},
      {"InfoRequestParameters not an object",
       {{"TitleId", "DECK1"}, {"AndroidDeviceId", "d"}, {"CreateAccount", true}, {"InfoRequestParameters", 3}},
       "InvalidParams"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(service.Post("/Client/LoginWithAndroidDeviceID", c.Body).Error(), c.Error);
  }
  // A refused login left no account behind.
  Reply after = service.Post("/Client/LoginWithAndroidDeviceID", {{"TitleId", "DECK1"}, {"AndroidDeviceId", "d"}});
  // This request leaves out CreateAccount, so it can only find an account and never makes one
  // itself.
  EXPECT_EQ(after.Error(), "AccountNotFound");
}

// Adding a name turns the device account into a named one; no second account appears. Both kinds
// of login must therefore lead to the player id that the device login gave.
TEST_F(AccountTest, NamedAccountLogsInByUserNameAndByEmail) {
  TestPlayer player = service.LoginDevice("device-named");
  Reply added = AddUsername(player, "PilotOne", "pilot@example.com", "secret-pw");
  ASSERT_TRUE(added.Ok()) << added.Body.dump();
  EXPECT_EQ(added.Data()["Username"], "PilotOne");

  Reply byName = LoginName("PilotOne", "secret-pw", {{"GetUserAccountInfo", true}});
  ASSERT_TRUE(byName.Ok()) << byName.Body.dump();
  EXPECT_EQ(byName.Data()["PlayFabId"], player.PlayFabId);
  // Even the first login by name counts as a return, because the account dates from the device
  // login.
  EXPECT_FALSE(byName.Data()["NewlyCreated"].get<bool>());
  const json& account = byName.Data()["InfoResultPayload"]["AccountInfo"];
  EXPECT_EQ(account["Username"], "PilotOne");
  EXPECT_EQ(account["PrivateInfo"]["Email"], "pilot@example.com");

  Reply byEmail = LoginEmail("pilot@example.com", "secret-pw");
  ASSERT_TRUE(byEmail.Ok()) << byEmail.Body.dump();
  EXPECT_EQ(byEmail.Data()["PlayFabId"], player.PlayFabId);

  // The requests are sent while this array is filled, in the order written, and the loop only
  // compares the replies. A wrong password gets an error that depends on the kind of login, while
  // an unknown name or address gets AccountNotFound in both.
  struct Case {
    const char* Name;
    Reply Got;
    std::string Error;
  } cases[] = {
      {"wrong password by name", LoginName("PilotOne", "wrong-pw"), "InvalidUsernameOrPassword"},
      {"unknown user name", LoginName("Nobody", "secret-pw"), "AccountNotFound"},
      {"wrong password by e-mail", LoginEmail("pilot@example.com", "wrong-pw"), "InvalidEmailOrPassword"},
      {"unknown e-mail", LoginEmail("nobody@example.com", "secret-pw"), "AccountNotFound"},
      {"missing password", service.Post("/Client/LoginWithPlayFab", {{"TitleId", "DECK1"}, {"Username", "PilotOne"}}),
       "InvalidParams"},
      {"anonymous account has no password", LoginName("", "x"), "AccountNotFound"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Got.Error(), c.Error);
  }
}

// All refusals use the same player. If one of them had linked a name after all, the valid call at
// the end would be answered with AccountAlreadyLinked.
TEST_F(AccountTest, AddUsernamePasswordRefusals) {
  TestPlayer taken = service.LoginDevice("device-taken");
  ASSERT_TRUE(AddUsername(taken, "TakenName", "taken@example.com", "secret-pw").Ok());
  TestPlayer player = service.LoginDevice("device-new-name");

  // Each row has one bad value and keeps the others acceptable, so the error can be traced to it.
  // The rows sit just outside the limits, and the call after the loop sits on them: 21 characters
  // of user name fail and 20 pass, five of password fail and six pass. Names are compared without
  // regard to case.
  struct Case {
    const char* Name;
    std::string Username, Email, Password;
    std::string Error;
    std::string DetailField;
  } cases[] = {
      {"user name too short", "ab", "a@example.com", "secret-pw", "InvalidParams", "Username"},
      {"user name too long", std::string(21, 'a'), "a@example.com", "secret-pw", "InvalidParams", "Username"},
      {"user name with a space", "Space Ace", "a@example.com", "secret-pw", "InvalidParams", "Username"},
      {"password too short", "Pilot2", "a@example.com", "12345", "InvalidParams", "Password"},
      {"password too long", "Pilot2", "a@example.com", std::string(101, 'p'), "InvalidParams", "Password"},
      {"e-mail malformed", "Pilot2", "not-an-address", "secret-pw", "InvalidParams", "Email"},
      {"e-mail without a domain dot", "Pilot2", "a@example", "secret-pw", "InvalidParams", "Email"},
      {"user name taken", "TakenName", "a@example.com", "secret-pw", "UsernameNotAvailable", ""},
      {"user name taken in another case", "takenname", "a@example.com", "secret-pw", "UsernameNotAvailable", ""},
      {"e-mail taken", "Pilot2", "taken@example.com", "secret-pw", "EmailAddressNotAvailable", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Reply reply = AddUsername(player, c.Username, c.Email, c.Password);
    EXPECT_EQ(reply.Error(), c.Error);
    // Malformed values are reported under the name of their field in errorDetails. The "taken"
    // rows leave DetailField empty, as they concern a conflict and not the form of the input.
    if (!c.DetailField.empty()) {
      // Reading a missing key from this non-const json adds a null, so an absent detail fails the
      // check and does not crash the test.
      EXPECT_TRUE(reply.Body["errorDetails"][c.DetailField].is_array()) << reply.Body.dump();
    }
  }
  // Limits are inclusive.
  ASSERT_TRUE(AddUsername(player, std::string(20, 'n'), "b@example.com", std::string(6, 'p')).Ok());
  // Name, address and password are all valid and free here, so the refusal can only come from the
  // account already having a name.
  EXPECT_EQ(AddUsername(player, "Another", "c@example.com", "secret-pw").Error(), "AccountAlreadyLinked");
}

// The two updates are made with the ticket of the first login, and their effect is read back
// through a second login of the same device, whose info payload carries the profile.
TEST_F(AccountTest, DisplayNameAndContactEmailShowInTheProfile) {
  TestPlayer player = service.LoginDevice("device-profile");
  Reply named = service.Post("/Client/UpdateUserTitleDisplayName", {{"DisplayName", "Ace Pilot"}}, player.Ticket);
  ASSERT_TRUE(named.Ok()) << named.Body.dump();
  EXPECT_EQ(named.Data()["DisplayName"], "Ace Pilot");
  Reply contact = service.Post("/Client/AddOrUpdateContactEmail", {{"EmailAddress", "ace@example.com"}}, player.Ticket);
  ASSERT_TRUE(contact.Ok()) << contact.Body.dump();
  // Success is an empty object and not null, so a client can treat the data as an object in every
  // reply.
  EXPECT_EQ(contact.Data(), json::object());

  TestPlayer again = service.LoginDevice("device-profile", FullInfo);
  const json& info = again.Login["InfoResultPayload"];
  EXPECT_EQ(info["PlayerProfile"]["DisplayName"], "Ace Pilot");
  // The display name appears in two places, the profile and the title part of the account info,
  // and both must follow an update.
  EXPECT_EQ(info["AccountInfo"]["TitleInfo"]["DisplayName"], "Ace Pilot");
  ASSERT_EQ(info["PlayerProfile"]["ContactEmailAddresses"].size(), 1u);
  EXPECT_EQ(info["PlayerProfile"]["ContactEmailAddresses"][0]["EmailAddress"], "ace@example.com");
  EXPECT_EQ(info["PlayerProfile"]["ContactEmailAddresses"][0]["VerificationStatus"], "Unverified");
  // Without ShowContactEmailAddresses the list is left out.
  TestPlayer plain = service.LoginDevice("device-profile", {{"GetPlayerProfile", true}});
  EXPECT_FALSE(plain.Login["InfoResultPayload"]["PlayerProfile"].contains("ContactEmailAddresses"));

  // The rejected display names have two and 26 characters. The accepted one after the loop has 7 +
  // 1 + 5 + 1 + 7 + 1 + 3 = 25, but takes 33 bytes in UTF-8, so a limit counted in bytes would
  // refuse it.
  struct Case {
    const char* Name;
    std::string Path;
    json Body;
  } cases[] = {
      {"display name too short", "/Client/UpdateUserTitleDisplayName", {{"DisplayName", "Al"}}},
      {"display name too long", "/Client/UpdateUserTitleDisplayName", {{"DisplayName", std::string(26, 'x')}}},
      {"display name missing", "/Client/UpdateUserTitleDisplayName", json::object()},
      {"contact address malformed", "/Client/AddOrUpdateContactEmail", {{"EmailAddress", "ace@"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(service.Post(c.Path, c.Body, player.Ticket).Error(), "InvalidParams");
  }
  // 25 characters counted as characters, not bytes.
  EXPECT_TRUE(service.Post("/Client/UpdateUserTitleDisplayName", {{"DisplayName", "Ünïcödé Pilot Ünïcödé Pil"}},
                           player.Ticket)
                  .Ok());
}

}  // namespace
}  // namespace deckstar::service::test
