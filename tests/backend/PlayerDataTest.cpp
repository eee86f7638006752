/*
 * Follows the player's record between the service, the hub and the managers, first through the
 * reader and writer on their own and then through whole start-ups, saves and failures. A start-up
 * reads the object, saves and rereads defaults if there is none, then asks for the balance;
 * managers that already exist take the data from the hub's event, later ones from its cache. Saves
 * go through a queue that moves on as frames run, so tests queue work, step enough frames and then
 * inspect the calls. Managers have to be created before LoggedIn or StartHub when a test wants
 * them to hear the first event.
 */
#include <gtest/gtest.h>

#include "HubFixture.h"
#include "backend/ItemId.h"
#include "cards/CardManager.h"
#include "platform/util/Log.h"
#include "profile/DefaultsManager.h"
#include "profile/InventoryManager.h"
#include "profile/LootBoxManager.h"
#include "profile/PlayerShipManager.h"

namespace deckstar::testing {
namespace {

const std::string Read = "/Object/GetObjects";
const std::string Save = "/Object/SetObjects";
const std::string Balance = "/Client/GetUserInventory";

TEST(InventoryDataTest, ReadsStoredObjectsLeniently) {
    struct Case {
        std::string Name;
        std::string Text;
        InventoryData Expected;
        // True where the reader must log exactly one warning; false demands that it logs none.
        bool Warns = false;
    };
    // Starts from a default record and changes just what a case names, so that comparing whole
    // records also checks that the other members kept their defaults.
    auto with = [](auto change) {
        InventoryData data;
        change(data);
        return data;
    };
    // Numbers are cut and not rounded: 12.7 gives 12 and -1.5 gives -1. 1e12 does not fit 32 bits
    // and stops at 2147483647. In a list of texts null and objects drop out, but the number 7 is
    // kept as "7". Decks behave differently: an element that is no object still gives an empty
    // deck, so three elements give three decks and the positions that CurrentDeck refers to do not
    // move.
    const Case cases[] = {
        {"empty object gives the defaults", "{}", InventoryData{}},
        {"whole numbers", R"({"PendingCredits": 12, "UnopenedLootBoxes": 2, "CurrentDeck": 1})",
         with([](InventoryData& d) { d.PendingCredits = 12, d.UnopenedLootBoxes = 2, d.CurrentDeck = 1; })},
        {"number in a string", R"({"PendingCredits": "12"})", with([](InventoryData& d) { d.PendingCredits = 12; })},
        {"fraction cut toward zero", R"({"PendingCredits": 12.7, "CurrentDeck": -1.5})",
         with([](InventoryData& d) { d.PendingCredits = 12, d.CurrentDeck = -1; })},
        {"fraction in a string", R"({"UnopenedLootBoxes": "3.9"})", with([](InventoryData& d) { d.UnopenedLootBoxes = 3; })},
        {"other values read 0", R"({"PendingCredits": true, "UnopenedLootBoxes": "many", "CurrentDeck": [1]})", InventoryData{}},
        {"lists in order", R"({"OwnedCardIds": ["Missile", "HomingShot"], "NewShipIds": ["LaserShip"]})",
         with([](InventoryData& d) { d.OwnedCardIds = {"Missile", "HomingShot"}, d.NewShipIds = {"LaserShip"}; })},
        {"a list that is a string adds nothing", R"({"OwnedCardIds": "Missile", "NewCardIds": 4})", InventoryData{}},
        {"non-text elements are skipped", R"({"OwnedShipIds": ["BaseShip", null, {"x": 1}, 7]})",
         with([](InventoryData& d) { d.OwnedShipIds = {"BaseShip", "7"}; })},
        {"decks", R"({"Decks": [{"CardIds": ["Missile", "TeleportShip"]}, {}, 5]})",
         with([](InventoryData& d) { d.Decks = {DeckData{{"Missile", "TeleportShip"}}, DeckData{}, DeckData{}}; })},
        {"decks that are not an array: the rest is still read", R"({"Decks": {"CardIds": ["Missile"]}, "PendingCredits": 4})",
         with([](InventoryData& d) { d.PendingCredits = 4; }), true},
        {"selected ship", R"({"SelectedShip": "LaserShip"})", with([](InventoryData& d) { d.SelectedShip = "LaserShip"; })},
        {"unknown members are ignored", R"({"Extra": {"a": 1}, "PendingCredits": 1})",
         with([](InventoryData& d) { d.PendingCredits = 1; })},
        {"huge numbers are clamped", R"({"PendingCredits": 1e12})",
         with([](InventoryData& d) { d.PendingCredits = 2147483647; })},
    };
    Log::SetEcho(false);
    for (const Case& c : cases) {
        // Adds the case's name to a failure reported in this pass of the loop.
        SCOPED_TRACE(c.Name);
        // Cleared for each case, so the warning counted below is its own.
        Log::Clear();
        EXPECT_EQ(InventoryData::FromJson(Json::parse(c.Text)), c.Expected);
        EXPECT_EQ(Log::Count(LogLevel::Warning), c.Warns ? 1u : 0u);
    }
}

TEST(InventoryDataTest, WritesTheStoredShapeAndReadsItBack) {
    InventoryData data;
    data.Decks = {DeckData{{"Missile", "RestoreShield"}}};
    data.OwnedCardIds = {"Missile", "RestoreShield"};
    data.SelectedShip = "BaseShip";
    data.PendingCredits = 40;
    Json json = data.ToJson();
    EXPECT_EQ(json["Decks"], Json::parse(R"([{"CardIds": ["Missile", "RestoreShield"]}])"));
    EXPECT_EQ(json["SelectedShip"], "BaseShip");
    // Compares the whole record, so members that were not set above must come back as their
    // defaults too.
    EXPECT_EQ(InventoryData::FromJson(json), data);
    // With no ship selected the member is left out, not written as an empty text.
    EXPECT_FALSE(InventoryData{}.ToJson().contains("SelectedShip"));
}

struct PlayerDataTest : HubFixture {};

TEST_F(PlayerDataTest, ABrandNewPlayerReadsGetsDefaultsSavesReadsAgainThenReadsTheBalance) {
    // No stored object at all marks a new player. An empty object would count as existing data and
    // no defaults would be saved.
    Service.StoredObject.reset();
    Service.Credits = 500;
    PlayFabManager& hub = LoggedIn();
    std::vector<std::string> dataPaths;
    // Login calls are left out by their prefix; rfind with position 0 can match only at the start
    // of the path, so this asks whether the path begins with it.
    for (const auto& path : Service.Paths())
        if (path.rfind("/Client/Login", 0) != 0) dataPaths.push_back(path);
    EXPECT_EQ(dataPaths, (std::vector<std::string>{Read, Save, Read, Balance}));
    EXPECT_TRUE(hub.ReceivedPlayerData);
    ASSERT_TRUE(hub.DataCache);
    // The defaults' first deck is what was stored and read back.
    EXPECT_EQ(Service.Last(Save).Body["ExpectedProfileVersion"], 0);
    EXPECT_EQ(Service.Last(Save).Body["Objects"][0]["ObjectName"], "InventoryData");
    // Both sides have passed through the same reader, so this compares what the hub holds with
    // what the service really stored.
    EXPECT_EQ(*hub.DataCache, InventoryData::FromJson(*Service.StoredObject));
    EXPECT_EQ(hub.DataCache->OwnedCardIds, DefaultCards);
    ASSERT_EQ(hub.DataCache->Decks.size(), 1u);
    EXPECT_EQ(hub.DataCache->Decks[0].CardIds, DefaultCards);
    EXPECT_EQ(hub.DataCache->SelectedShip, "BaseShip");
    // The version the service reports after the one save.
    EXPECT_EQ(hub.ObjectsProfileVersion, 1);
    EXPECT_EQ(InventoryManager::Instance()->Credits(), 500);
}

TEST_F(PlayerDataTest, AnExistingPlayersDataIsPublishedToTheManagersThenTheBalance) {
    // The credits are written as text on purpose of the check below: 25 must reach the inventory
    // manager as a number through the same lenient reader.
    Service.StoredObject = Json::parse(R"({"OwnedCardIds": ["Missile"], "NewCardIds": ["Missile"],
        "OwnedShipIds": ["LaserShip"], "SelectedShip": "LaserShip", "PendingCredits": "25", "UnopenedLootBoxes": 2})");
    Service.ProfileVersion = 7;
    Service.Credits.reset();  // no "CR" at all reads as a balance of 0
    StartAccount();
    // Managers already running when the data arrives take it from the event.
    InventoryManager* inventory = InventoryManager::Instance();
    LootBoxManager* lootBoxes = LootBoxManager::Instance();
    PlayerShipManager* ships = PlayerShipManager::Instance();
    CardManager* cards = CardManager::Instance();
    std::vector<int32_t> balances;
    inventory->CreditsUpdated.Add([&](int32_t credits) { balances.push_back(credits); });
    // Comes after the managers have been created, because the first frame inside already logs in.
    // The four frames that follow cover the data read and the balance.
    PlayFabManager& hub = StartHub();
    Frames(4);
    EXPECT_EQ(hub.ObjectsProfileVersion, 7);
    // Stored data was found, so no defaults may be written over it.
    EXPECT_EQ(Service.Count(Save), 0);
    EXPECT_EQ(inventory->PendingCredits(), 25);
    EXPECT_EQ(lootBoxes->UnopenedLootBoxes(), 2);
    // The record lists LaserShip alone; BaseShip is added behind it, and the stored order is kept.
    EXPECT_EQ(ships->OwnedShipIds, (std::vector<std::string>{"LaserShip", "BaseShip"}));
    EXPECT_EQ(ships->CurrentShipId(), "LaserShip");
    EXPECT_EQ(cards->NewCardIds, (std::vector<std::string>{"Missile"}));
    // Default cards are always owned.
    EXPECT_EQ(cards->OwnedCardIds.front(), "Missile");
    // Missile is both stored and a default card but is counted once, so one stored card and the
    // four other defaults make five.
    EXPECT_EQ(cards->OwnedCardIds.size(), DefaultCards.size());
    EXPECT_EQ(balances, (std::vector<int32_t>{0}));

    // One that starts later reads the cached record once.
    InventoryManager::ResetClassState();
    // Created after the event has passed, so the 25 credits can come only from the hub's cached
    // record. It needs one frame to start and read it.
    InventoryManager* late = GameObject::Create("Inventory")->AddComponent<InventoryManager>();
    Frames(1);
    EXPECT_EQ(late->PendingCredits(), 25);
}

TEST_F(PlayerDataTest, ASaveWritesTheStateOfTheMomentItRunsNotOfWhenItWasQueued) {
    PlayFabManager& hub = LoggedIn();
    CardManager* cards = CardManager::Instance();
    Frames(1);
    const int savesBefore = Service.Count(Save);
    // No frame runs between queuing the two saves and changing the cards below, so neither has
    // been sent yet. Both must then carry the changed lists, not the ones of this moment.
    hub.SaveData(false);
    hub.SaveData(false);
    cards->OwnedCardIds = {"Missile", "CounterMeasures"};
    cards->NewCardIds = {"CounterMeasures"};
    Frames(4);
    ASSERT_EQ(Service.Count(Save), savesBefore + 2);
    // Counts back from the end of the call list: 1 is the last call and 2 the one before it.
    for (int i : {1, 2}) {
        const auto& call = Service.Calls[Service.Calls.size() - static_cast<size_t>(i)];
        ASSERT_EQ(call.Path, Save);
        const Json& stored = call.Body["Objects"][0]["DataObject"];
        EXPECT_EQ(stored["OwnedCardIds"], Json::parse(R"(["Missile", "CounterMeasures"])"));
        EXPECT_EQ(stored["NewCardIds"], Json::parse(R"(["CounterMeasures"])"));
        // Both saves carry 0, so the number does not follow the profile version from one save to
        // the next.
        EXPECT_EQ(call.Body["ExpectedProfileVersion"], 0);
        EXPECT_EQ(call.Body["Entity"]["Id"], hub.Entity.Id);
    }
}

TEST_F(PlayerDataTest, CardChangesAreSavedAndTheGatheredRecordHasTheCurrentDeck) {
    Service.StoredObject = Json::parse(R"({"OwnedCardIds": ["TeleportShip", "CounterMeasures"],
        "NewCardIds": ["CounterMeasures"], "Decks": [{"CardIds": ["HomingShot"]}]})");
    // Created before the login, so it receives the stored deck from the event; the checks below
    // need that deck to be there.
    CardManager* cards = CardManager::Instance();
    LoggedIn();
    ASSERT_NE(cards->CurrentDeck.Get(), nullptr);
    ASSERT_EQ(cards->CurrentDeck->Cards.size(), 1u);
    const int savesBefore = Service.Count(Save);
    const TemplateRef teleport("Cards/TeleportShip"), counter("Cards/CounterMeasures");
    EXPECT_TRUE(cards->AddCardToDeck(teleport, *cards->CurrentDeck));
    EXPECT_TRUE(cards->AddCardToDeck(counter, *cards->CurrentDeck));  // also clears its "new" mark: two saves
    EXPECT_FALSE(cards->AddCardToDeck(TemplateRef("Cards/SpawnTurret"), *cards->CurrentDeck));  // not owned
    // Three saves wait in the queue: one for TeleportShip and two for CounterMeasures. The refused
    // SpawnTurret adds none. Eight frames give them time to go out one after another.
    Frames(8);
    EXPECT_EQ(Service.Count(Save), savesBefore + 3);
    const Json& stored = Service.Last(Save).Body["Objects"][0]["DataObject"];
    EXPECT_EQ(stored["Decks"], Json::parse(R"([{"CardIds": ["HomingShot", "TeleportShip", "CounterMeasures"]}])"));
    EXPECT_EQ(stored["CurrentDeck"], 0);
    EXPECT_EQ(stored["NewCardIds"], Json::array());
    // The stored object had no SelectedShip. The saved record is gathered from the managers, so it
    // holds the ship that is current there.
    EXPECT_EQ(stored["SelectedShip"], "BaseShip");

    // CounterMeasures moves up behind HomingShot and the order is kept. Removing a card costs one
    // save, which brings the total to four.
    EXPECT_TRUE(cards->RemoveCardFromDeck(teleport, *cards->CurrentDeck));
    Frames(2);
    EXPECT_EQ(Service.Count(Save), savesBefore + 4);
    EXPECT_EQ(Service.Last(Save).Body["Objects"][0]["DataObject"]["Decks"][0]["CardIds"],
              Json::parse(R"(["HomingShot", "CounterMeasures"])"));
}

TEST_F(PlayerDataTest, ASaveFailingThreeTimesIsReportedAndTheServicesStateIsReadBack) {
    PlayFabManager& hub = LoggedIn();
    std::vector<std::string> failures;
    hub.OnFailure.Add([&](const std::string& message) { failures.push_back(message); });
    Log::Clear();
    const ServiceReply busy = FakeService::Fail("ConcurrentEditError", 1133, "Busy");
    // Exactly three failures, as many as a save has attempts. With two, the third attempt would go
    // through and nothing would be reported.
    Service.Script(Save, {busy, busy, busy});
    // Remembers where the start-up calls end, so that the list compared below begins with the
    // first save attempt.
    const size_t before = Service.Calls.size();
    hub.SaveData(false);
    Frames(8);
    const std::vector<std::string> all = Service.Paths();
    std::vector<std::string> paths(all.begin() + static_cast<long>(before), all.end());
    // After the third failure the hub reads the stored state again, and a balance read follows it
    // as it does at start-up.
    EXPECT_EQ(paths, (std::vector<std::string>{Save, Save, Save, Read, Balance}));
    EXPECT_EQ(failures, (std::vector<std::string>{"Busy"}));
    EXPECT_EQ(Log::Count(LogLevel::Error), 1u);
}

TEST_F(PlayerDataTest, AFailedBalanceReadIsReportedAndReadAgainWithThePlayerData) {
    // An empty object still counts as stored data, so this start-up has no save in it.
    Service.StoredObject = Json::object();
    Service.Script(Balance, {FakeService::Fail("InternalServerError", 1110, "Oops", 500)});
    Service.Credits = 80;
    InventoryManager* inventory = InventoryManager::Instance();
    LoggedIn();
    Frames(4);
    // The sequence is read, failed balance, read, balance. The failed balance is not repeated on
    // its own; it comes round again behind a new read of the player data.
    EXPECT_EQ(Service.Count(Balance), 2);
    EXPECT_EQ(Service.Count(Read), 2);
    EXPECT_EQ(inventory->Credits(), 80);
}

TEST_F(PlayerDataTest, DataPublishedByAServerFunctionGoesThroughTheSameReader) {
    PlayFabManager& hub = LoggedIn();
    std::vector<InventoryData> published;
    hub.OnInventoryDataReceived.Add([&](const InventoryData& data) { published.push_back(data); });
    // The broken "Decks" costs that member alone, and the record is still published with 3 loot
    // boxes. The second text cannot be parsed, so it publishes nothing and the cache keeps the
    // first record. Both calls do their work at once, as the checks follow without a frame.
    hub.DispatchData(std::string(R"({"UnopenedLootBoxes": "3", "Decks": "broken"})"));
    hub.DispatchData(std::string("not json"));
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].UnopenedLootBoxes, 3);
    EXPECT_EQ(hub.DataCache->UnopenedLootBoxes, 3);
    // One warning of the reader, for the broken "Decks" (the catalogues may warn of their own
    // content at start), and one error for the text that is not JSON.
    size_t readerWarnings = 0;
    // Counts by text, because other warnings may be in the log and a plain count of that level
    // would include them.
    for (const LogEntry& entry : Log::Entries())
        if (entry.Level == LogLevel::Warning && entry.Text.find("Player data member") != std::string::npos) ++readerWarnings;
    EXPECT_EQ(readerWarnings, 1u);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1u);
    std::vector<int32_t> balances;
    hub.OnInventoryCreditsReceived.Add([&](int32_t credits) { balances.push_back(credits); });
    // The balance is handed to the handlers directly, with no frame and no call to the service.
    hub.DispatchCurrency(1200);
    EXPECT_EQ(balances, (std::vector<int32_t>{1200}));
}

}  // namespace
}  // namespace deckstar::testing
