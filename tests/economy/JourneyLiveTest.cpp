/*
 * Plays the economy from first login to second launch against a service running in the same
 * process, with real HTTP calls between the two. SetUp starts the server on a database in the data
 * folder and points the hub's transport at it. Launch makes the managers and waits for the
 * balance, and Step starts one action and runs frames until it has succeeded or failed. The server
 * outlives the engine, so the second launch can show what was really stored.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EconomyFixture.h"
#include "backend/AwardCreditsRequest.h"
#include "backend/ClaimCreditsRequest.h"
#include "backend/OpenLootBoxRequest.h"
#include "backend/PurchaseLootBoxRequest.h"
#include "backend/UnlockAbilityRequest.h"
#include "backend/UnlockShipRequest.h"
#include "cards/CardManager.h"
#include "http/ServiceServer.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/PlayFabSettings.h"
#include "platform/util/Log.h"
#include "profile/AccountManager.h"
#include "profile/GlobalDataManager.h"
#include "profile/InventoryManager.h"
#include "profile/LootBoxManager.h"
#include "profile/PlayerShipManager.h"

namespace deckstar::testing {
namespace {

using namespace std::chrono_literals;

// The economy against the local service on loopback, over real HTTP.
struct JourneyLiveTest : EconomyFixture {
    void SetUp() override {
        // The base runs first because the database path needs DataDir, and so that the address and
        // transport set below are the ones in force.
        EconomyFixture::SetUp();
        service::ServiceOptions options;
        options.DatabasePath = DataDir + "/service.db";
        Server = std::make_unique<service::ServiceServer>(options);
        // Port 0 lets the system choose a free port, and Start returns the one chosen, so that
        // runs side by side do not clash.
        PlayFabSettings::Shared().BaseUrl = "http://127.0.0.1:" + std::to_string(Server->Start("127.0.0.1", 0));
        PlayFabSettings::Shared().TimeoutSeconds = 5;
        PlayFabManager::SetTransportFactory([](const PlayFabSettings& settings) {
            return std::make_unique<CurlTransport>(settings.BaseUrl, settings.TimeoutSeconds);
        });
    }
    void TearDown() override {
        // The game side goes down while the server is still up, so that a late request still finds
        // it there.
        EconomyFixture::TearDown();
        Server.reset();
    }
    // Runs frames until the condition holds, or returns false once the limit has passed. The
    // condition is tested first, so one that already holds costs no frame.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Frames(1);
            // Replies arrive in real time, not in game time, so the loop gives the server a moment
            // between frames.
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Starts the game's managers and waits for the login's balance.
    PlayFabManager& Launch() {
        StartAccount();
        InventoryManager* inventory = InventoryManager::Instance();
        LootBoxManager::Instance();
        PlayerShipManager::Instance();
        GlobalDataManager::Instance();
        CardManager::Instance();
        PlayFabManager* hub = PlayFabManager::Instance();
        bool balance = false;
        // The listener is added before RunUntil turns the frames that bring the login's balance.
        auto seen = hub->OnInventoryCreditsReceived.AddScoped([&](int32_t) { balance = true; });
        EXPECT_TRUE(RunUntil([&] { return balance && Idle(); })) << ::testing::PrintToString(ErrorLog());
        (void)inventory;
        return *hub;
    }
    // True when the hub has started, has no request running and has none waiting. Calls made
    // beside the queue do not show here.
    static bool Idle() {
        PlayFabManager* hub = PlayFabManager::Instance();
        return hub->IsInitialized() && !hub->CurrentRequest && hub->PendingRequests.empty();
    }
    // Runs an economy step to its end and a little after, for the reads that follow it.
    bool Step(PlayFabRequest& request, const std::function<void()>& start) {
        // 0 means still running, 1 succeeded and -1 failed. The listeners are added before start()
        // so that no outcome is missed.
        int outcome = 0;
        auto ok = request.OnRequestSucceeded.AddScoped([&] { outcome = 1; });
        auto bad = request.OnRequestFailed.AddScoped([&] { outcome = -1; });
        start();
        bool settled = RunUntil([&] { return outcome != 0 && Idle(); });
        // The balance read after a purchase or unlock is a direct call beside the queue.
        auto settleUntil = std::chrono::steady_clock::now() + 300ms;
        // The condition stays false for the first 300 ms, which keeps the frames going for that
        // long. The return value is not needed, as the outcome is already known.
        RunUntil([&] { return std::chrono::steady_clock::now() > settleUntil && Idle(); });
        // False covers both a failed request and one that did not settle in time.
        return settled && outcome == 1;
    }
    std::unique_ptr<service::ServiceServer> Server;
};

// The balance runs 500, 750 after claiming 250, 500 after the ability at 250 and 100 after the box
// at 400. Claiming 900 more makes 1000, which the ship uses up, leaving 0.
TEST_F(JourneyLiveTest, AwardClaimUnlockLootBoxAndShipAddUpAndSurviveASecondLaunch) {
    PlayFabManager& hub = Launch();
    InventoryManager* inventory = InventoryManager::Instance();
    EXPECT_EQ(inventory->Credits(), 500);
    EXPECT_EQ(GlobalDataManager::Instance()->AbilityUnlockCost(), 250);
    EXPECT_EQ(GlobalDataManager::Instance()->LootBoxCost(), 400);

    ASSERT_TRUE(Step(*hub.AwardCreditsRequest, [] { InventoryManager::Instance()->RewardCredits(250); }));
    EXPECT_EQ(inventory->PendingCredits(), 250);
    EXPECT_TRUE(inventory->HasRewards());
    // An award only adds to the pending credits; the balance moves when they are claimed.
    EXPECT_EQ(inventory->Credits(), 500);

    ASSERT_TRUE(Step(*hub.ClaimCreditsRequest, [] { InventoryManager::Instance()->ClaimRewards(); }));
    EXPECT_EQ(inventory->PendingCredits(), 0);
    EXPECT_EQ(inventory->Credits(), 750);

    std::vector<std::string> cards;
    auto cardSeen = hub.UnlockAbilityRequest->OnCardUnlocked.AddScoped([&](const std::string& id) { cards.push_back(id); });
    ASSERT_TRUE(Step(*hub.UnlockAbilityRequest, [&] { hub.UnlockAbility("SpawnTurret"); }));
    EXPECT_EQ(cards, (std::vector<std::string>{"SpawnTurret"}));
    EXPECT_EQ(inventory->Credits(), 500);

    ASSERT_TRUE(Step(*hub.PurchaseLootBoxRequest, [] { LootBoxManager::Instance()->PurchaseLootBox(); }));
    EXPECT_EQ(LootBoxManager::Instance()->UnopenedLootBoxes(), 1);
    EXPECT_EQ(inventory->Credits(), 100);

    std::string won;
    auto boxCard = hub.OpenLootBoxRequest->OnCardUnlocked.AddScoped([&](const std::string& id) { won = id; });
    ASSERT_TRUE(Step(*hub.OpenLootBoxRequest, [] { LootBoxManager::Instance()->OpenLootBox(); }));
    EXPECT_EQ(LootBoxManager::Instance()->UnopenedLootBoxes(), 0);
    EXPECT_FALSE(won.empty());
    ASSERT_TRUE(hub.DataCache);
    // A new player owns six cards, the unlock adds one and the box another.
    EXPECT_EQ(hub.DataCache->OwnedCardIds.size(), 8u);

    // Not affordable yet: refused once, nothing changes.
    EXPECT_FALSE(Step(*hub.UnlockShipRequest, [&] { hub.UnlockShip("LaserShip"); }));
    EXPECT_EQ(inventory->Credits(), 100);
    ASSERT_TRUE(Step(*hub.AwardCreditsRequest, [] { InventoryManager::Instance()->RewardCredits(900); }));
    ASSERT_TRUE(Step(*hub.ClaimCreditsRequest, [] { InventoryManager::Instance()->ClaimRewards(); }));
    EXPECT_EQ(inventory->Credits(), 1000);
    ASSERT_TRUE(Step(*hub.UnlockShipRequest, [&] { hub.UnlockShip("LaserShip"); }));
    PlayerShipManager* ships = PlayerShipManager::Instance();
    EXPECT_EQ(inventory->Credits(), 0);
    EXPECT_TRUE(ships->IsOwned(ships->PlayerShips[1]));
    EXPECT_TRUE(ships->IsNew(ships->PlayerShips[1]));
    ships->SelectCurrentShip(ships->PlayerShips[1]);
    // The selection has to reach the service before the engine goes, or the second launch would
    // not find it.
    RunUntil(Idle);

    // A second launch finds everything as it was.
    GameEngine.reset();
    // Managers live on in class state, so they are reset along with the engine; otherwise the
    // second launch could show remembered values instead of stored ones.
    ResetManagers();
    GlobalDataManager::ResetClassState();
    NewEngine();
    PlayFabManager& again = Launch();
    EXPECT_EQ(InventoryManager::Instance()->Credits(), 0);
    EXPECT_EQ(InventoryManager::Instance()->PendingCredits(), 0);
    ASSERT_TRUE(again.DataCache);
    EXPECT_EQ(again.DataCache->OwnedCardIds.size(), 8u);
    EXPECT_EQ(again.DataCache->SelectedShip, "LaserShip");
    EXPECT_EQ(PlayerShipManager::Instance()->CurrentShipId(), "LaserShip");
    EXPECT_TRUE(PlayerShipManager::Instance()->NewShipIds.empty());
    EXPECT_EQ(LootBoxManager::Instance()->UnopenedLootBoxes(), 0);
}

}  // namespace
}  // namespace deckstar::testing
