/*
 * Runs the backend hub's request queue against a fake service, frame by frame, and checks which
 * calls went out, in what order and how each request ended. Requests from Probe are queued with
 * Enqueue; the hub starts them as Frames passes, the service answers from its script, and the
 * handlers Probe attached write the result into Outcomes. The first test queues while the login is
 * still failing, the others start from LoggedIn. CurrentRequest and PendingRequests show the state
 * between frames, so the exact number of frames stepped matters to several checks.
 */
#include <gtest/gtest.h>

#include "HubFixture.h"
#include "ProbeRequest.h"
#include "backend/GetDataRequest.h"
#include "cards/CardManager.h"
#include "platform/core/Object.h"
#include "platform/util/Log.h"

namespace deckstar::testing {
namespace {

// Used both to script replies for server functions and to tell those calls from logins and object
// reads.
const std::string Function = "/Client/ExecuteCloudScript";

struct RequestQueueTest : HubFixture {
    // The handlers go on before the request is queued, so they run ahead of the one the hub adds
    // for its own bookkeeping. They capture the fixture, which must outlive the request.
    std::shared_ptr<ProbeRequest> Probe(PlayFabManager& hub, const std::string& name) {
        auto probe = std::make_shared<ProbeRequest>(hub, name);
        probe->OnRequestSucceeded.Add([this, name] { Outcomes.push_back(name + " succeeded"); });
        probe->OnRequestFailed.Add([this, name] { Outcomes.push_back(name + " failed"); });
        return probe;
    }
    // Names of the server functions called, in order.
    std::vector<std::string> FunctionsCalled() const {
        std::vector<std::string> names;
        // The list keeps the service's call order and repeats a name for each retry, because a
        // retry is a new call.
        for (const auto& call : Service.Calls)
            if (call.Path == Function) names.push_back(call.Body["FunctionName"]);
        return names;
    }
    // Shared by the probes of a test, so the order of entries is the order in which the requests
    // finished.
    std::vector<std::string> Outcomes;
};

TEST_F(RequestQueueTest, RequestsQueuedBeforeTheLoginWaitThenRunInOrderAheadOfTheLoginsRead) {
    StartAccount();
    // The first device login fails, so the queue sits for a second without a login.
    Service.Script("/Client/LoginWithAndroidDeviceID", {FakeService::Unreachable()});
    PlayFabManager* hub = PlayFabManager::Instance();
    hub->Enqueue(Probe(*hub, "first"));
    hub->Enqueue(Probe(*hub, "second"));
    // Stops five frames short of the one-second wait, while the login has not yet been tried
    // again.
    Frames(FramesPerSecond - 5);
    EXPECT_FALSE(hub->IsInitialized());
    EXPECT_TRUE(FunctionsCalled().empty());
    EXPECT_EQ(hub->PendingRequests.size(), 2u);

    Frames(FramesPerSecond);
    ASSERT_TRUE(hub->IsInitialized());
    // rfind with position 0 matches at the start of the path alone, so this drops the failed login
    // and the successful one and keeps whatever followed them.
    std::vector<std::string> afterLogin;
    for (const auto& path : Service.Paths())
        if (path.rfind("/Client/Login", 0) != 0) afterLogin.push_back(path);
    // Must stop the test when it fails: the next check takes begin() + 3, which needs three
    // elements.
    ASSERT_GE(afterLogin.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(afterLogin.begin(), afterLogin.begin() + 3),
              (std::vector<std::string>{Function, Function, "/Object/GetObjects"}));
    // The paths above are the same for both probes; the function names show which ran first.
    EXPECT_EQ(FunctionsCalled(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Outcomes, (std::vector<std::string>{"first succeeded", "second succeeded"}));
}

TEST_F(RequestQueueTest, OneRequestStartsPerFrameAndOnlyAfterThePreviousOneFinished) {
    PlayFabManager& hub = LoggedIn();
    // Replies stay back until Release, which keeps a request in flight for as many frames as the
    // test wants.
    Service.HoldReplies = true;
    for (const char* name : {"a", "b", "c"}) hub.Enqueue(Probe(hub, name));

    Frames(1);
    EXPECT_EQ(FunctionsCalled(), (std::vector<std::string>{"a"}));
    Frames(3);  // "a" has not answered: the queue waits behind it
    EXPECT_EQ(FunctionsCalled().size(), 1u);

    Service.Release();
    Frames(1);  // the answer arrives after this frame's pump ran
    EXPECT_EQ(FunctionsCalled().size(), 1u);
    EXPECT_EQ(hub.CurrentRequest, nullptr);
    Frames(1);
    EXPECT_EQ(FunctionsCalled(), (std::vector<std::string>{"a", "b"}));
    // The first of the two frames delivers the answer to "b", the second starts "c". A started
    // request has left PendingRequests, so the list is empty as soon as "c" is called.
    Service.Release();
    Frames(2);
    EXPECT_EQ(FunctionsCalled(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(hub.PendingRequests.size(), 0u);
}

TEST_F(RequestQueueTest, AttemptsRetriesAndRefusals) {
    const ServiceReply failure = FakeService::Fail("InternalServerError", 1110, "boom", 500);
    const ServiceReply scriptError = FakeService::ScriptError("threw");
    const ServiceReply good = FakeService::FunctionResult(Json{{"ok", true}});
    const ServiceReply refusal = FakeService::FunctionResult(Json{{"error", "Not enough credits"}});
    // Calls counts the first attempt too. ErrorsLogged is one per script error or refusal and none
    // for a service error. ErrorKept is true just where a service error occurred, and a later
    // success does not clear it.
    struct Case {
        std::string Name;
        std::vector<ServiceReply> Replies;
        int Calls;
        std::string Outcome;
        size_t ErrorsLogged;
        bool ErrorKept;
    };
    // A request has three attempts. The refusal row offers a good reply second: a retry would pick
    // it up and show as two calls and a success.
    const Case cases[] = {
        {"first attempt succeeds", {good}, 1, "succeeded", 0, false},
        {"two service errors then success", {failure, failure, good}, 3, "succeeded", 0, true},
        {"three service errors", {failure, failure, failure}, 3, "failed", 0, true},
        {"two script errors then success", {scriptError, scriptError, good}, 3, "succeeded", 2, false},
        {"three script errors", {scriptError, scriptError, scriptError}, 3, "failed", 3, false},
        {"a refusal is final", {refusal, good}, 1, "failed", 1, false},
    };
    PlayFabManager& hub = LoggedIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The hub, log and fixture carry over from case to case, so what earlier rows left behind
        // has to go before the counts are compared.
        Outcomes.clear();
        Log::Clear();
        Service.Calls.clear();
        Service.Script(Function, c.Replies);
        auto probe = Probe(hub, "probe");
        hub.Enqueue(probe);
        // A second probe behind the first shows that the queue moves on even after a final
        // failure.
        hub.Enqueue(Probe(hub, "next"));
        Frames(6);
        EXPECT_EQ(probe->Executions, c.Calls);
        EXPECT_EQ(Outcomes, (std::vector<std::string>{"probe " + c.Outcome, "next succeeded"}));
        EXPECT_EQ(Log::Count(LogLevel::Error), c.ErrorsLogged);
        EXPECT_EQ(probe->Error.has_value(), c.ErrorKept);
        // Each call uses an attempt, a successful one included: one call leaves 2, three calls
        // leave 0.
        EXPECT_EQ(probe->RemainingAttempts, 3 - c.Calls);
        Frames(2);
    }
}

TEST_F(RequestQueueTest, ALongLivedRequestsOwnHandlersRunBeforeTheQueueIsReleasedEveryTimeItRuns) {
    PlayFabManager& hub = LoggedIn();
    auto longLived = Probe(hub, "award");
    std::vector<bool> stillCurrent;
    // Reads CurrentRequest from inside the request's own handler, where the hub must not have let
    // go of it yet. The lambda refers to locals, so both runs have to finish within this test.
    longLived->OnRequestSucceeded.Add([&] { stillCurrent.push_back(hub.CurrentRequest == longLived); });
    hub.Enqueue(longLived);
    hub.Enqueue(longLived);  // the same object may stand in the queue twice
    Frames(4);
    EXPECT_EQ(longLived->Executions, 2);
    EXPECT_EQ(stillCurrent, (std::vector<bool>{true, true}));
    EXPECT_EQ(hub.CurrentRequest, nullptr);
    // The hub's completion handler came off again each time: only the test's handlers remain.
    EXPECT_EQ(longLived->OnRequestSucceeded.Count(), 2u);
    // Two handlers on success, from Probe and from this test, and one on failure, from Probe. A
    // handler left over from either run would raise a count.
    EXPECT_EQ(longLived->OnRequestFailed.Count(), 1u);
}

TEST_F(RequestQueueTest, ASecondHubRemovesItselfAndTheFirstCarriesOn) {
    PlayFabManager& hub = LoggedIn();
    const std::string playFabId = hub.PlayFabId;
    GameObject* later = GameObject::Create("PlayFabManager");
    later->AddComponent<PlayFabManager>();
    hub.Enqueue(Probe(hub, "after"));
    // Counts every call so far, not just logins. The loop at the end starts from here, so the
    // first hub's own login is not held against the second.
    const size_t loginsBefore = Service.Paths().size();
    Frames(3);
    EXPECT_EQ(PlayFabManager::Instance(), &hub);
    EXPECT_EQ(FindObjectsOfType<PlayFabManager>(true).size(), 1u);
    EXPECT_EQ(hub.PlayFabId, playFabId);
    EXPECT_EQ(FunctionsCalled(), (std::vector<std::string>{"after"}));
    for (size_t i = loginsBefore; i < Service.Paths().size(); ++i)
        EXPECT_NE(Service.Paths()[i].rfind("/Client/Login", 0), 0u) << "the second hub logged in";
}

TEST_F(RequestQueueTest, AfterTheHubIsDestroyedTheCardCatalogueDetachesWithoutMakingANewHub) {
    PlayFabManager& hub = LoggedIn();
    CardManager* cards = CardManager::Instance();
    Frames(1);
    // Without a subscription in place the rest would pass and prove nothing about detaching.
    ASSERT_EQ(hub.OnInventoryDataReceived.Count() > 0, true);
    Destroy(hub.GetGameObject());
    Frames(1);
    ASSERT_TRUE(PlayFabManager::InstanceDestroyed());
    // The hub is already gone when the catalogue is torn down. If detaching asked for the hub in a
    // way that creates one, the search below would find it.
    Destroy(cards->GetGameObject());
    Frames(1);
    EXPECT_TRUE(FindObjectsOfType<PlayFabManager>(true).empty());
}

}  // namespace
}  // namespace deckstar::testing
