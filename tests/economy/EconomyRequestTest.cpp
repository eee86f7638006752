/*
 * Checks what the economy requests send, what they publish from a reply and how they fail, with a
 * scripted service in place of a real one. A test logs in through Ready, which then empties the
 * call list and the log, scripts the replies, starts an action on the hub or a manager and runs
 * frames until the queue has worked it off. The checks then look at the recorded paths, the events
 * that fired and the managers' state. Replies must be scripted before the frames run, as the calls
 * go out during them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "backend/AwardCreditsRequest.h"
#include "backend/ClaimCreditsRequest.h"
#include "backend/OpenLootBoxRequest.h"
#include "backend/PurchaseLootBoxRequest.h"
#include "backend/UnlockAbilityRequest.h"
#include "backend/UnlockShipRequest.h"
#include "platform/util/Log.h"
#include "profile/InventoryManager.h"
#include "profile/LootBoxManager.h"

namespace deckstar::testing {
namespace {

// The economy actions here share this one path, so a test tells them apart by the FunctionName in
// the body.
const char* const Cloud = "/Client/ExecuteCloudScript";

// Builds a player record in the shape used both for the stored object and for the data inside
// function results. The two counts vary because they are what the tests recognise a record by; the
// cards and the ship stay fixed.
Json PlayerData(int lootBoxes, int pending = 0) {
    return Json{{"PendingCredits", pending},
                {"UnopenedLootBoxes", lootBoxes},
                {"OwnedCardIds", Json::array({"HomingShot"})},
                {"OwnedShipIds", Json::array({"BaseShip"})},
                {"SelectedShip", "BaseShip"}};
}

struct EconomyRequestTest : EconomyFixture {
    // Logged in with the scripted service; the managers that follow the hub have started.
    PlayFabManager& Ready() {
        // Both managers are made before the login, so that they are there when its data is
        // published.
        InventoryManager::Instance();
        LootBoxManager::Instance();
        PlayFabManager& hub = LoggedIn();
        Frames(2);
        // The login's own calls are dropped, so that Paths()[0] is the first call the test itself
        // caused. Clearing the log does the same for checks that count errors.
        Service.Calls.clear();
        Log::Clear();
        return hub;
    }
    std::vector<std::string> Paths() const { return Service.Paths(); }
};

// One economy call and the request body it should give. Parameter is a function of the entity
// because the shape differs: purchase and open send the bare entity, while the others put it under
// "Entity" beside their own values.
struct ParameterCase {
    const char* Name;
    std::function<void(PlayFabManager&)> Call;
    const char* Function;
    std::function<Json(const Json& entity)> Parameter;
};

TEST_F(EconomyRequestTest, EachCallSendsItsFunctionNameAndParameter) {
    const std::vector<ParameterCase> cases = {
        {"award", [](PlayFabManager& h) { h.AwardCredits(250); }, "awardCredits",
         [](const Json& e) { return Json{{"Entity", e}, {"NumCredits", 250}}; }},
        {"claim", [](PlayFabManager& h) { h.ClaimCredits(); }, "claimCredits",
         [](const Json& e) { return Json{{"Entity", e}}; }},
        {"purchase", [](PlayFabManager& h) { h.PurchaseLootBox(); }, "purchaseLootBox", [](const Json& e) { return e; }},
        {"open", [](PlayFabManager& h) { h.OpenLootBox(); }, "openLootBox", [](const Json& e) { return e; }},
        {"ability", [](PlayFabManager& h) { h.UnlockAbility("Missile"); }, "unlockAbility",
         [](const Json& e) { return Json{{"Entity", e}, {"AbilityId", "Missile"}}; }},
        {"ship", [](PlayFabManager& h) { h.UnlockShip("LaserShip"); }, "unlockShip",
         [](const Json& e) { return Json{{"Entity", e}, {"ShipId", "LaserShip"}}; }},
    };
    PlayFabManager& hub = Ready();
    const Json entity{{"Id", "entity-PLAYER1"}, {"Type", "title_player_account"}};
    for (const ParameterCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Service.Calls.clear();
        c.Call(hub);
        Frames(3);
        // At least one call is enough here: the service has no scripted answer for it, so the
        // check does not depend on how often the request is sent.
        ASSERT_GE(Service.Count(Cloud), 1);
        const Json& body = Service.Last(Cloud).Body;
        EXPECT_EQ(body["FunctionName"], c.Function);
        EXPECT_EQ(body["FunctionParameter"], c.Parameter(entity));
        // Exactly two members means that nothing besides the name and the parameter is sent.
        EXPECT_EQ(body.size(), 2u) << body.dump();
        // These frames give the request time to finish before the next case empties the call list
        // and starts another one.
        Frames(5);
    }
}

TEST_F(EconomyRequestTest, AnAwardPublishesTheBalanceThenReadsThePlayerDataWithThePendingCredits) {
    PlayFabManager& hub = Ready();
    // The reply carries only the new balance, 640. The pending 250 is not in it and can reach the
    // inventory only through the read of the stored object that follows.
    ScriptResults({Json{{"VirtualCurrency", {{"CR", 640}}}}});
    Service.StoredObject = PlayerData(0, 250);
    std::vector<int32_t> balances;
    InventoryManager::Instance()->CreditsUpdated.Add([&](int32_t credits) { balances.push_back(credits); });
    int succeeded = 0;
    hub.AwardCreditsRequest->OnRequestSucceeded.Add([&] { ++succeeded; });
    InventoryManager::Instance()->RewardCredits(250);
    Frames(8);
    EXPECT_EQ(succeeded, 1);
    ASSERT_FALSE(balances.empty());
    // Only the first balance is pinned to the reply, which leaves room for later balance events.
    EXPECT_EQ(balances.front(), 640);
    const std::vector<std::string> paths = Paths();
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(paths[0], Cloud);
    EXPECT_EQ(paths[1], "/Object/GetObjects");
    EXPECT_EQ(InventoryManager::Instance()->PendingCredits(), 250);
    EXPECT_TRUE(InventoryManager::Instance()->HasRewards());
}

// Both runs send 300: the two calls share one request object, and the amount is taken when the
// call goes out, not when it is queued. The first 100 is overwritten before any frame has run.
TEST_F(EconomyRequestTest, AnAwardQueuedTwiceRunsTwiceWithTheLastAmount) {
    PlayFabManager& hub = Ready();
    hub.AwardCredits(100);
    hub.AwardCredits(300);
    Frames(12);
    std::vector<int> amounts;
    for (const auto& call : Service.Calls)
        if (call.Path == Cloud) amounts.push_back(call.Body["FunctionParameter"]["NumCredits"].get<int>());
    EXPECT_EQ(amounts, (std::vector<int>{300, 300}));
}

// The box count of 1 comes straight from the function's reply, so no object read appears in the
// paths. The reply has no balance, which is why the inventory call follows and brings the 100 set
// on the service.
TEST_F(EconomyRequestTest, BuyingALootBoxPublishesTheReturnedDataThenAFreshBalance) {
    PlayFabManager& hub = Ready();
    ScriptResults({PlayerData(1)});
    Service.Credits = 100;
    std::vector<int32_t> balances;
    hub.OnInventoryCreditsReceived.Add([&](int32_t credits) { balances.push_back(credits); });
    LootBoxManager::Instance()->PurchaseLootBox();
    Frames(8);
    EXPECT_EQ(LootBoxManager::Instance()->UnopenedLootBoxes(), 1);
    EXPECT_EQ(Paths(), (std::vector<std::string>{Cloud, "/Client/GetUserInventory"}));
    EXPECT_EQ(balances, (std::vector<int32_t>{100}));
}

TEST_F(EconomyRequestTest, TheCardEventFiresOnlyForANewCardIdThatIsThereAndNotNull) {
    struct Case {
        const char* Name;
        std::function<void(PlayFabManager&)> Call;
        // Gives the card event to listen to, as opening a box and unlocking an ability each have
        // their own.
        std::function<Event<const std::string&>&(PlayFabManager&)> Source;
        Json Result;
        std::vector<std::string> Expected;
    };
    auto open = [](PlayFabManager& h) { h.OpenLootBox(); };
    // The written return type matters: without it the lambda would return a copy of the event, and
    // a listener added to that copy would hear nothing.
    auto openEvent = [](PlayFabManager& h) -> Event<const std::string&>& { return h.OpenLootBoxRequest->OnCardUnlocked; };
    auto unlock = [](PlayFabManager& h) { h.UnlockAbility("Missile"); };
    auto unlockEvent = [](PlayFabManager& h) -> Event<const std::string&>& {
        return h.UnlockAbilityRequest->OnCardUnlocked;
    };
    const std::vector<Case> cases = {
        {"open with card", open, openEvent, Json{{"InventoryData", PlayerData(0)}, {"NewCardId", "TeleportShip"}},
         {"TeleportShip"}},
        {"open, null card", open, openEvent, Json{{"InventoryData", PlayerData(0)}, {"NewCardId", nullptr}}, {}},
        {"open, no card", open, openEvent, Json{{"InventoryData", PlayerData(0)}}, {}},
        {"unlock with card", unlock, unlockEvent,
         Json{{"InventoryData", PlayerData(0)}, {"NewCardId", "Missile"}, {"ProfileVersion", 7}}, {"Missile"}},
        {"unlock, no card", unlock, unlockEvent, Json{{"InventoryData", PlayerData(0)}, {"ProfileVersion", 7}}, {}},
    };
    PlayFabManager& hub = Ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptResults({c.Result});
        std::vector<std::string> cards;
        int succeeded = 0, published = 0;
        // The scoped listeners end with the loop body, so a case does not count the events of the
        // next one, and the captured locals are not used after they are gone.
        auto cardsSeen = c.Source(hub).AddScoped([&](const std::string& id) { cards.push_back(id); });
        auto success = hub.OpenLootBoxRequest->OnRequestSucceeded.AddScoped([&] { ++succeeded; });
        // Both requests feed the same counter, so a total of 1 also shows that the request not
        // called stayed silent.
        auto success2 = hub.UnlockAbilityRequest->OnRequestSucceeded.AddScoped([&] { ++succeeded; });
        auto data = hub.OnInventoryDataReceived.AddScoped([&](const InventoryData&) { ++published; });
        c.Call(hub);
        Frames(8);
        EXPECT_EQ(cards, c.Expected);
        EXPECT_EQ(succeeded, 1);
        EXPECT_GE(published, 1);
    }
    // Only the unlock results carry a ProfileVersion, and the hub has to have taken it over as the
    // version of its objects.
    EXPECT_EQ(hub.ObjectsProfileVersion, 7);
}

// An "error" member in the function's result is an answer, not a broken call, so it is not tried
// again. Compare the next test, where an unreachable service leads to three attempts. The text of
// the refusal has to reach the log, and the queue has to be free afterwards.
TEST_F(EconomyRequestTest, ARefusedUnlockFailsAfterExactlyOneCallAndReadsNothing) {
    PlayFabManager& hub = Ready();
    ScriptResults({Json{{"error", "Not enough credits to unlock LaserShip"}}});
    int failed = 0, unlocked = 0;
    hub.UnlockShipRequest->OnRequestFailed.Add([&] { ++failed; });
    hub.UnlockShipRequest->OnShipUnlocked.Add([&](const std::string&) { ++unlocked; });
    hub.UnlockShip("LaserShip");
    Frames(10);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(unlocked, 0);
    EXPECT_EQ(Paths(), (std::vector<std::string>{Cloud}));
    const auto errors = ErrorLog();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Not enough credits to unlock LaserShip"), std::string::npos);
    EXPECT_EQ(hub.CurrentRequest, nullptr);
}

// The failure event comes once, after the last of three attempts, and not once for each. The
// balance is then read again, as the game cannot tell from a lost reply whether the credits were
// spent.
TEST_F(EconomyRequestTest, AnUnlockFailingThreeTimesMakesThreeCallsFailsThenReadsTheBalance) {
    PlayFabManager& hub = Ready();
    Service.Script(Cloud, {FakeService::Unreachable(), FakeService::Unreachable(), FakeService::Unreachable()});
    int failed = 0;
    hub.UnlockAbilityRequest->OnRequestFailed.Add([&] { ++failed; });
    hub.UnlockAbility("Missile");
    Frames(10);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Paths(), (std::vector<std::string>{Cloud, Cloud, Cloud, "/Client/GetUserInventory"}));
}

// Two failed attempts still leave a third, so the claim succeeds with 900. Each failed attempt
// logs one error, but the listeners hear of the final outcome only.
TEST_F(EconomyRequestTest, ScriptErrorsOnTwoAttemptsThenAGoodResultSucceedOnce) {
    PlayFabManager& hub = Ready();
    Service.Script(Cloud, {FakeService::ScriptError("boom"), FakeService::ScriptError("boom"),
                           FakeService::FunctionResult(Json{{"VirtualCurrency", {{"CR", 900}}}})});
    int succeeded = 0, failed = 0;
    std::vector<int32_t> balances;
    hub.OnInventoryCreditsReceived.Add([&](int32_t credits) { balances.push_back(credits); });
    hub.ClaimCreditsRequest->OnRequestSucceeded.Add([&] { ++succeeded; });
    hub.ClaimCreditsRequest->OnRequestFailed.Add([&] { ++failed; });
    InventoryManager::Instance()->ClaimRewards();
    Frames(10);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(Service.Count(Cloud), 3);
    EXPECT_EQ(ErrorLog().size(), 2u);
    ASSERT_FALSE(balances.empty());
    // The first balance must be the 900 of the good reply, which shows that the failed attempts
    // published none.
    EXPECT_EQ(balances.front(), 900);
}

// The call itself works here, but its result lacks what the request needs: InventoryData for open,
// ability and ship, the whole record for purchase, and VirtualCurrency for award. The function has
// already run on the service by then, so the expected next call is a read of the stored data and
// not a second try.
TEST_F(EconomyRequestTest, AResultWithoutAMemberTheGameReadsIsNotPublishedButFailsAndReadsAgain) {
    struct Case {
        const char* Name;
        std::function<void(PlayFabManager&)> Call;
        // Returns the request by reference as its base type, so that one loop can listen to the
        // outcome events of five different requests.
        std::function<PlayFabRequest&(PlayFabManager&)> Request;
        Json Result;
    };
    const std::vector<Case> cases = {
        {"open", [](PlayFabManager& h) { h.OpenLootBox(); },
         [](PlayFabManager& h) -> PlayFabRequest& { return *h.OpenLootBoxRequest; }, Json{{"NewCardId", "Missile"}}},
        {"ability", [](PlayFabManager& h) { h.UnlockAbility("Missile"); },
         [](PlayFabManager& h) -> PlayFabRequest& { return *h.UnlockAbilityRequest; }, Json{{"NewCardId", "Missile"}}},
        {"ship", [](PlayFabManager& h) { h.UnlockShip("LaserShip"); },
         [](PlayFabManager& h) -> PlayFabRequest& { return *h.UnlockShipRequest; }, Json{{"ProfileVersion", 3}}},
        {"purchase", [](PlayFabManager& h) { h.PurchaseLootBox(); },
         [](PlayFabManager& h) -> PlayFabRequest& { return *h.PurchaseLootBoxRequest; }, Json(nullptr)},
        {"award", [](PlayFabManager& h) { h.AwardCredits(10); },
         [](PlayFabManager& h) -> PlayFabRequest& { return *h.AwardCreditsRequest; }, Json::object()},
    };
    PlayFabManager& hub = Ready();
    // The stored count is 2 so that the later read can be told by its number: published must be
    // exactly {2}.
    Service.StoredObject = PlayerData(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Service.Calls.clear();
        Log::Clear();
        ScriptResults({c.Result});
        int failed = 0, succeeded = 0;
        std::vector<std::string> cards;
        auto f = c.Request(hub).OnRequestFailed.AddScoped([&] { ++failed; });
        auto s = c.Request(hub).OnRequestSucceeded.AddScoped([&] { ++succeeded; });
        // The open and ability results do name a card, yet no card may be announced from a result
        // that is refused.
        auto card = hub.OpenLootBoxRequest->OnCardUnlocked.AddScoped([&](const std::string& id) { cards.push_back(id); });
        std::vector<int> published;
        auto data = hub.OnInventoryDataReceived.AddScoped(
            [&](const InventoryData& d) { published.push_back(d.UnopenedLootBoxes); });
        c.Call(hub);
        Frames(10);
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(succeeded, 0);
        EXPECT_TRUE(cards.empty());
        EXPECT_EQ(ErrorLog().size(), 1u);
        const std::vector<std::string> paths = Paths();
        ASSERT_GE(paths.size(), 2u);
        EXPECT_EQ(paths[1], "/Object/GetObjects");
        // Only the stored data read afterwards is published, never an empty record.
        EXPECT_EQ(published, (std::vector<int>{2}));
    }
}

}  // namespace
}  // namespace deckstar::testing

namespace deckstar::testing {
namespace {

// The login publishes the player data before the manager exists, so the manager has to pick up the
// 2 boxes when it is made. GatherData then has to return the 2 and the 40 pending credits, or the
// next save would write other numbers over them.
TEST_F(EconomyRequestTest, ALootBoxManagerMadeAfterThePublicationKeepsTheCountSoASaveDoesNotWipeIt) {
    Service.StoredObject = PlayerData(2, 40);
    PlayFabManager& hub = LoggedIn();
    ASSERT_TRUE(hub.DataCache);
    EXPECT_EQ(LootBoxManager::Instance()->UnopenedLootBoxes(), 2);
    EXPECT_EQ(hub.GatherData().UnopenedLootBoxes, 2);
    EXPECT_EQ(hub.GatherData().PendingCredits, 40);
    // One frame lets the new manager start, and starting must not set the count back.
    Frames(1);
    EXPECT_EQ(LootBoxManager::Instance()->UnopenedLootBoxes(), 2);
}

}  // namespace
}  // namespace deckstar::testing
