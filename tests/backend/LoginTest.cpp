/*
 * Checks how the hub logs in and how account edits travel, with scripted answers in place of a
 * network, so that the number of frames decides how far things have come. Tests of the login
 * itself begin with StartAccount and set the service's answer before the first frame sends the
 * call; tests of later actions begin with LoggedIn. They then compare the calls sent with the
 * hub's events, the account's fields and the log. Showing a failure and logging it are separate
 * paths, and several tests pin down which of the two a given failure takes.
 */
#include <gtest/gtest.h>

#include "HubFixture.h"
#include "backend/GetDataRequest.h"
#include "platform/net/PlayFabSettings.h"
#include "platform/util/Log.h"
#include "profile/AccountManager.h"

namespace deckstar::testing {
namespace {

const std::string DeviceLogin = "/Client/LoginWithAndroidDeviceID";
const std::string NameLogin = "/Client/LoginWithPlayFab";

struct LoginTest : HubFixture {
    // Messages from OnFailure, kept apart from the log because some failures are logged without
    // being shown and others are shown without being logged.
    std::vector<std::string> Failures;
    // Collects from this call on. Tests that begin with LoggedIn call it afterwards, so nothing
    // from the start-up is counted.
    void WatchFailures(PlayFabManager& hub) {
        hub.OnFailure.Add([this](const std::string& message) { Failures.push_back(message); });
    }
};

TEST_F(LoginTest, DeviceLoginSendsTheDeviceAndRunsTheSuccessStepsInOrder) {
    AccountManager& account = StartAccount();
    Json answer = FakeService::LoginAnswer("P7", "pilot", "");
    answer["InfoResultPayload"]["AccountInfo"]["PrivateInfo"]["Email"] = "pilot@example.com";
    // Two contact addresses are given so that the check below can tell that the first one is
    // taken.
    answer["InfoResultPayload"]["PlayerProfile"] = Json{
        {"ContactEmailAddresses", Json::array({{{"EmailAddress", "first@example.com"}}, {{"EmailAddress", "second@example.com"}}})}};
    answer["InfoResultPayload"]["TitleData"] = Json{{"AbilityUnlockCost", "150"}};
    Service.LoginData = answer;

    PlayFabManager* hub = PlayFabManager::Instance();
    // The handlers check the state inside the events because it exists just at that moment. An
    // expectation in a handler that is never called cannot fail, so this list is what proves that
    // both ran, and in which order.
    std::vector<std::string> steps;
    hub->OnTitleDataReceived.Add([&](const PlayFabManager::TitleDataMap& data) {
        // Account steps done, login state not yet taken.
        EXPECT_EQ(data.at("AbilityUnlockCost"), "150");
        EXPECT_EQ(account.DisplayName(), "pilot");
        EXPECT_EQ(account.ContactEmail(), "first@example.com");
        EXPECT_EQ(account.Username(), "pilot");
        EXPECT_EQ(account.Email(), "pilot@example.com");
        EXPECT_FALSE(hub->IsInitialized());
        steps.push_back("title data");
    });
    hub->OnLoginSuccessful.Add([&] {
        EXPECT_TRUE(hub->IsInitialized());
        EXPECT_EQ(hub->Entity, (EntityKey{"entity-P7", "title_player_account"}));
        // The player data read is already queued when the event fires, so a request added by a
        // handler would line up behind it. The pointer form of dynamic_cast gives null for another
        // request type, which the check below turns into a failure.
        EXPECT_EQ(hub->PendingRequests.size(), 1u);
        EXPECT_NE(dynamic_cast<GetDataRequest*>(hub->PendingRequests.back().get()), nullptr);
        steps.push_back("login successful");
    });
    Frames(1);

    EXPECT_EQ(steps, (std::vector<std::string>{"title data", "login successful"}));
    ASSERT_EQ(Service.Count(DeviceLogin), 1);
    const Json& body = Service.Last(DeviceLogin).Body;
    EXPECT_EQ(body["TitleId"], "DECK1");
    EXPECT_EQ(body["AndroidDeviceId"], account.DeviceId());
    EXPECT_FALSE(account.DeviceId().empty());
    EXPECT_EQ(body["CreateAccount"], true);
    EXPECT_FALSE(body["AndroidDevice"].get<std::string>().empty());
    EXPECT_FALSE(body["OS"].get<std::string>().empty());
    for (const char* flag : {"GetPlayerProfile", "GetTitleData", "GetUserAccountInfo", "GetUserData",
                             "GetUserReadOnlyData", "GetUserInventory", "GetUserVirtualCurrency"})
        EXPECT_EQ(body["InfoRequestParameters"][flag], true) << flag;
    EXPECT_EQ(body["InfoRequestParameters"]["ProfileConstraints"]["ShowContactEmailAddresses"], true);
    EXPECT_EQ(hub->TitleData.at("AbilityUnlockCost"), "150");
}

// Covers the device login with the service's usual answer: no name or password comes out of it,
// and the account does not count as complete.
TEST_F(LoginTest, AnAnonymousAccountKeepsEmptyFieldsAndAnEmptyDisplayName) {
    AccountManager& account = StartAccount();
    StartHub();
    EXPECT_EQ(account.Username(), "");
    EXPECT_EQ(account.Email(), "");
    EXPECT_EQ(account.Password(), "");
    EXPECT_EQ(account.DisplayName(), "");
    EXPECT_FALSE(account.IsComplete());
}

TEST_F(LoginTest, StoredCredentialsThatTheServiceAcceptsAreUsedAndKept) {
    AccountManager& account = StartAccount("pilot", "secret-1");
    Service.LoginData = FakeService::LoginAnswer("P1", "pilot", "Ace");
    PlayFabManager& hub = StartHub();
    EXPECT_TRUE(hub.IsInitialized());
    ASSERT_EQ(Service.Count(NameLogin), 1);
    // The stored name replaces the device login; it is not tried in addition to it.
    EXPECT_EQ(Service.Count(DeviceLogin), 0);
    EXPECT_EQ(Service.Last(NameLogin).Body["Username"], "pilot");
    EXPECT_EQ(Service.Last(NameLogin).Body["Password"], "secret-1");
    EXPECT_EQ(account.Username(), "pilot");
    // Login fills account fields from the answer, as the display name below shows. The stored
    // password has to come through that unchanged, or the next start could not use it.
    EXPECT_EQ(account.Password(), "secret-1");
    EXPECT_EQ(account.DisplayName(), "Ace");
}

TEST_F(LoginTest, RejectedStoredCredentialsFallBackToTheDeviceWithOneLoggedErrorAndNoFailureShown) {
    StartAccount("pilot", "wrong-password");
    // One scripted failure is used up by the name login.
    Service.Script(NameLogin, {FakeService::Fail("InvalidUsernameOrPassword", 1003, "Invalid username or password")});
    PlayFabManager* hub = PlayFabManager::Instance();
    WatchFailures(*hub);
    // Three frames are 0.05 s of game time, far below the one-second retry. The switch to the
    // device login therefore happens at once and not through the retry timer.
    Frames(3);
    EXPECT_TRUE(hub->IsInitialized());
    EXPECT_EQ(Service.Count(NameLogin), 1);
    EXPECT_EQ(Service.Count(DeviceLogin), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1u);
    EXPECT_NE(ErrorLog().front().find("Invalid username or password"), std::string::npos);
    // The log may hold the service's message but not the password that was sent.
    EXPECT_EQ(ErrorLog().front().find("wrong-password"), std::string::npos);
    EXPECT_TRUE(Failures.empty());
}

TEST_F(LoginTest, AFailingDeviceLoginIsRetriedEverySecondUntilItSucceeds) {
    StartAccount();
    // Scripted answers are used up in order. After these three the service gives its normal
    // answer, so the fourth attempt succeeds.
    Service.Script(DeviceLogin, {FakeService::Unreachable(), FakeService::Unreachable(), FakeService::Unreachable()});
    PlayFabManager* hub = PlayFabManager::Instance();
    WatchFailures(*hub);
    // Starting half a second in puts the checks midway between retries. Attempts fall at about 0,
    // 1, 2 and 3 s and the checks at 0.5, 1.5, 2.5 and 3.5 s, where they expect 1, 2, 3 and 4
    // calls; a frame or two spent on handling a failure does not shift the result.
    const int half = FramesPerSecond / 2;
    Frames(half);
    EXPECT_EQ(Service.Count(DeviceLogin), 1);
    for (int attempt = 2; attempt <= 4; ++attempt) {
        Frames(FramesPerSecond);
        EXPECT_EQ(Service.Count(DeviceLogin), attempt) << "at second " << attempt - 1;
    }
    EXPECT_TRUE(hub->IsInitialized());
    EXPECT_EQ(Failures.size(), 3u);
    EXPECT_EQ(Log::Count(LogLevel::Error), 3u);
    // Two more seconds would bring two more attempts if the retry were still running after the
    // success.
    Frames(2 * FramesPerSecond);
    EXPECT_EQ(Service.Count(DeviceLogin), 4);
}

TEST_F(LoginTest, AMissingTitleIdStopsEveryLoginWithOneError) {
    StartAccount();
    // Has to be cleared before StartHub, whose first frame already logs in.
    PlayFabSettings::Shared().TitleId.clear();
    PlayFabManager& hub = StartHub();
    hub.NewLoginWithEmail("pilot@example.com", "secret-1");
    hub.NewLoginWithPlayFab("pilot", "secret-1");
    Frames(3 * FramesPerSecond);
    EXPECT_TRUE(Service.Calls.empty());
    // One error for each of the three logins: the one at start, by email and by name. The count is
    // still 3 after three seconds, so a missing title id is not retried the way an unreachable
    // service is.
    EXPECT_EQ(ErrorLog(), (std::vector<std::string>(3, "Missing TitleId in PlayFabSettings")));
}

TEST_F(LoginTest, AScreenLoginThatFailsReportsAndReloadsWhileTheCurrentLoginStays) {
    PlayFabManager& hub = LoggedIn();
    WatchFailures(hub);
    const std::string playFabId = hub.PlayFabId;
    // LoggedIn has made reads of its own, so the check below compares the difference and not a
    // total.
    const int readsBefore = Service.Count("/Object/GetObjects");
    Service.Script("/Client/LoginWithEmailAddress", {FakeService::Fail("AccountNotFound", 1001, "User not found")});
    hub.NewLoginWithEmail("nobody@example.com", "secret-1");
    Frames(4);
    EXPECT_EQ(Service.Last("/Client/LoginWithEmailAddress").Body["Email"], "nobody@example.com");
    EXPECT_EQ(Failures, (std::vector<std::string>{"User not found"}));
    // Stops the test when nothing was logged, as front() on an empty vector is undefined.
    ASSERT_EQ(Log::Count(LogLevel::Error), 1u);
    EXPECT_NE(ErrorLog().front().find("AccountNotFound"), std::string::npos);
    // The failed login is followed by one new read of the player data, still for the player who
    // was logged in before.
    EXPECT_EQ(Service.Count("/Object/GetObjects"), readsBefore + 1);
    EXPECT_EQ(hub.PlayFabId, playFabId);
}

TEST_F(LoginTest, AScreenLoginThatSucceedsReplacesTheLoginAndRemembersTheAccount) {
    PlayFabManager& hub = LoggedIn();
    // Replaced after LoggedIn, so the first login still got the usual answer and the change to P2
    // can come only from the second.
    Service.LoginData = FakeService::LoginAnswer("P2", "other", "");
    hub.NewLoginWithPlayFab("other", "secret-2");
    Frames(4);
    EXPECT_EQ(hub.PlayFabId, "P2");
    EXPECT_EQ(hub.Entity.Id, "entity-P2");
    // The read must go out for the new player. Looking at the hub alone would not notice a request
    // that still carried the old entity.
    EXPECT_EQ(Service.Last("/Object/GetObjects").Body["Entity"]["Id"], "entity-P2");
    AccountManager& account = *AccountManager::Instance();
    EXPECT_EQ(account.Username(), "other");
    // The answer replaces the player, but the password kept is the one typed in for this login; a
    // later start can then log in by name.
    EXPECT_EQ(account.Password(), "secret-2");
    EXPECT_TRUE(account.IsComplete());
}

TEST_F(LoginTest, CreatingANamedAccountStoresItWithoutTheEmailAndSetsTheContactAddress) {
    PlayFabManager& hub = LoggedIn();
    std::vector<std::string> events;
    // Both handlers write to one list, so the comparison below checks the order too: the contact
    // address is set after the account has been created.
    hub.OnCreateAccountSuccessful.Add([&] { events.push_back("created"); });
    hub.OnRequestSuccessful.Add([&] { events.push_back("contact set"); });
    hub.AddUsernamePassword("pilot", "secret-1", "pilot@example.com");
    Frames(3);
    const Json& body = Service.Last("/Client/AddUsernamePassword").Body;
    // Compares the whole body, so an extra member would fail as well.
    EXPECT_EQ(body, (Json{{"Username", "pilot"}, {"Email", "pilot@example.com"}, {"Password", "secret-1"}}));
    EXPECT_EQ(Service.Last("/Client/AddOrUpdateContactEmail").Body["EmailAddress"], "pilot@example.com");
    EXPECT_EQ(events, (std::vector<std::string>{"created", "contact set"}));
    AccountManager& account = *AccountManager::Instance();
    EXPECT_EQ(account.Username(), "pilot");
    EXPECT_EQ(account.Password(), "secret-1");
    // The address given at creation ends up as the contact address alone. Email is a separate
    // field, which the device login test sees filled from a login answer.
    EXPECT_EQ(account.Email(), "");
    EXPECT_EQ(account.ContactEmail(), "pilot@example.com");
}

TEST_F(LoginTest, AFailedAccountCreationReportsTheFullReportAndChangesNothing) {
    PlayFabManager& hub = LoggedIn();
    // Drops whatever the start-up logged, so that the count of 0 below speaks for the creation
    // alone.
    Log::Clear();
    std::vector<std::string> reports;
    hub.OnCreateAccountFailure.Add([&](const std::string& report) { reports.push_back(report); });
    Service.Script("/Client/AddUsernamePassword", {FakeService::Fail("UsernameNotAvailable", 1009, "Username not available")});
    hub.AddUsernamePassword("taken", "secret-1", "");
    Frames(3);
    ASSERT_EQ(reports.size(), 1u);
    // This event carries a report with the error's name and its message, where OnFailure passes on
    // the message alone. The failure is not written to the log, so the event is the place to learn
    // of it.
    EXPECT_NE(reports[0].find("UsernameNotAvailable"), std::string::npos);
    EXPECT_NE(reports[0].find("Username not available"), std::string::npos);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
    EXPECT_EQ(AccountManager::Instance()->Username(), "");
}

TEST_F(LoginTest, AccountEdits) {
    PlayFabManager& hub = LoggedIn();
    WatchFailures(hub);
    int successes = 0;
    hub.OnRequestSuccessful.Add([&] { ++successes; });
    AccountManager& account = *AccountManager::Instance();

    // The answer differs from the name asked for, so the check can tell that the account takes the
    // service's version and not the text typed in.
    Service.Script("/Client/UpdateUserTitleDisplayName", {FakeService::Ok(Json{{"DisplayName", "Ace of Space"}})});
    hub.SetUsername("Ace");
    Frames(2);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(account.DisplayName(), "Ace of Space");

    // A failed contact-address change is shown, not logged, and reads nothing back.
    Log::Clear();
    // Taken after the first edit and used for both failures below: the contact address must leave
    // it as it is, the display name must raise it by one.
    const int reads = Service.Count("/Object/GetObjects");
    Service.Script("/Client/AddOrUpdateContactEmail", {FakeService::Fail("InvalidEmailAddress", 1005, "Bad address")});
    hub.SetEmailAddress("not-an-address");
    Frames(3);
    EXPECT_EQ(Failures, (std::vector<std::string>{"Bad address"}));
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
    EXPECT_EQ(Service.Count("/Object/GetObjects"), reads);
    // The rejected address stays in SettingEmail; failing does not clear it.
    EXPECT_EQ(hub.SettingEmail, "not-an-address");

    // A failed display-name change goes through the shared error path.
    Service.Script("/Client/UpdateUserTitleDisplayName", {FakeService::Fail("ProfaneDisplayName", 1234, "Not allowed")});
    hub.SetUsername("rude");
    Frames(3);
    EXPECT_EQ(Failures.back(), "Not allowed");
    // The log was last cleared before the contact address failed. That failure logs nothing, so
    // this one error belongs to the display name.
    EXPECT_EQ(Log::Count(LogLevel::Error), 1u);
    EXPECT_EQ(Service.Count("/Object/GetObjects"), reads + 1);
    EXPECT_EQ(account.DisplayName(), "Ace of Space");
}

}  // namespace
}  // namespace deckstar::testing
