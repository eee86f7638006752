/*
 * Checks where the economy's numbers come from: prices out of the title data, and a new player's
 * cards, credits and deck out of the defaults template. The price tests feed maps to
 * GlobalDataManager directly, through a login and through the hub's event. The defaults tests
 * apply the template to the managers, load it again with a second engine and compare the shipped
 * file with the service's own configuration.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "cards/CardManager.h"
#include "platform/util/Log.h"
#include "profile/DefaultsManager.h"
#include "profile/GlobalDataManager.h"
#include "profile/InventoryManager.h"

namespace deckstar::testing {
namespace {

using Prices = std::vector<int32_t>;

// The order is ability, ship, loot box, ship variant, and the expected lists below rely on it.
Prices PricesOf(const GlobalDataManager& m) {
    return {m.AbilityUnlockCost(), m.InitialShipUnlockCost(), m.LootBoxCost(), m.ShipVariantCost()};
}

using PricesAndDefaultsTest = EconomyFixture;

// A price missing from the map keeps its value without a warning, while a value that cannot be
// used keeps it with one. " +150 " is read as 150 and "-5" with a tab after it as -5, but "12abc",
// "1.5" and "+-3" are refused whole, not read up to the first bad character. 2147483647 is the
// largest int32 and is taken; one more is refused.
TEST_F(PricesAndDefaultsTest, TitleDataValuesAreWholeNumbersWithSpacesAndSignsAnythingElseKeepsThePrice) {
    struct Case {
        const char* Name;
        GlobalDataManager::TitleDataMap Data;
        Prices Expected;
        size_t Warnings;
    };
    const std::vector<Case> cases = {
        {"nothing yet", {}, {200, 200, 100, 100}, 0},
        {"all four", {{"AbilityUnlockCost", "250"}, {"InitialShipUnlockCost", "1000"}, {"LootBoxCost", "400"},
                      {"ShipVariantCost", "600"}}, {250, 1000, 400, 600}, 0},
        {"leading space, missing loot box", {{"AbilityUnlockCost", " 150"}}, {150, 200, 100, 100}, 0},
        {"spaces and signs", {{"AbilityUnlockCost", " +150 "}, {"LootBoxCost", "-5\t"}}, {150, 200, -5, 100}, 0},
        {"other keys ignored", {{"Other", "x"}, {"ShipVariantCost", "7"}}, {200, 200, 100, 7}, 0},
        {"not numbers", {{"AbilityUnlockCost", "12abc"}, {"InitialShipUnlockCost", ""}, {"LootBoxCost", "1.5"},
                         {"ShipVariantCost", "+-3"}}, {200, 200, 100, 100}, 4},
        {"out of int32", {{"AbilityUnlockCost", "2147483648"}, {"LootBoxCost", "2147483647"}},
         {200, 200, 2147483647, 100}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Prices stay in the manager between calls, so each case starts with a new one; otherwise
        // the 250 of one case would show up as the kept price of the next.
        GlobalDataManager::ResetClassState();
        Log::Clear();
        GlobalDataManager* prices = GlobalDataManager::Instance();
        prices->OnTitleDataReceived(c.Data);
        EXPECT_EQ(PricesOf(*prices), c.Expected);
        EXPECT_EQ(Log::Count(LogLevel::Warning), c.Warnings);
    }
}

TEST_F(PricesAndDefaultsTest, TheLoginsTitleDataSetsThePricesALateManagerTakesTheStoredMapAndLaterLoginsApplyAgain) {
    // Set before the login, since the title data comes with the login's reply. "oops" is there to
    // show that the loot box stays at 100.
    Service.LoginData["InfoResultPayload"]["TitleData"] = Json{{"AbilityUnlockCost", "250"}, {"LootBoxCost", "oops"}};
    PlayFabManager& hub = LoggedIn();
    // The hub makes the manager when it starts; a bad value does not stop the login.
    EXPECT_EQ(PricesOf(*GlobalDataManager::Instance()), (Prices{250, 200, 100, 100}));
    EXPECT_TRUE(hub.IsInitialized());
    EXPECT_TRUE(hub.ReceivedPlayerData);
    // A manager that starts after the login gets the stored map.
    GlobalDataManager::ResetClassState();
    GlobalDataManager* late = GlobalDataManager::Instance();
    // Until its first frame the new manager has only the built-in prices; it takes the map the hub
    // has stored when it starts.
    EXPECT_EQ(PricesOf(*late), (Prices{200, 200, 100, 100}));
    Frames(1);
    EXPECT_EQ(PricesOf(*late), (Prices{250, 200, 100, 100}));
    // The map names only the ship price, so the ability price of 250 from the earlier map has to
    // stay.
    hub.OnTitleDataReceived.Invoke({{"InitialShipUnlockCost", "1000"}});
    EXPECT_EQ(PricesOf(*late), (Prices{250, 1000, 100, 100}));
}

// The two cards already owned keep their places at the front, and the four missing ones follow,
// which makes six. Running it again finds all of them and adds none.
TEST_F(PricesAndDefaultsTest, SetDefaultsAddsOnlyMissingCardsSetsTheStartingCreditsQuietlyAndBuildsTheFirstDeck) {
    CardManager* cards = CardManager::Instance();
    cards->OwnedCardIds = {"Missile", "TeleportShip"};
    int fired = 0;
    InventoryManager::Instance()->CreditsUpdated.Add([&](int32_t) { ++fired; });
    DefaultsManager* defaults = DefaultsManager::Instance();
    EXPECT_EQ(DefaultsManager::Instance(), defaults);
    defaults->SetDefaults();
    EXPECT_EQ(cards->OwnedCardIds, (std::vector<std::string>{"Missile", "TeleportShip", "HomingShot", "IncreaseFireRate",
                                                             "RestoreShield", "DeflectBullet"}));
    EXPECT_EQ(InventoryManager::Instance()->Credits(), 500);
    // The balance is 500 now, yet no listener was told.
    EXPECT_EQ(fired, 0);
    EXPECT_NE(cards->CurrentDeck.Get(), nullptr);
    defaults->SetDefaults();
    EXPECT_EQ(cards->OwnedCardIds.size(), 6u);
}

TEST_F(PricesAndDefaultsTest, ALaterEngineLoadsItsOwnDefaultsHolder) {
    const DefaultsManager* first = DefaultsManager::Instance();
    ASSERT_NE(first, nullptr);
    // The number is copied while the first engine still exists, because first may not be followed
    // once NewEngine has run.
    const size_t cards = first->OwnedCards.size();
    // A second launch in the same process without forgetting the class state: the first
    // engine's template is gone with it and must not be handed out.
    NewEngine();
    const DefaultsManager* second = DefaultsManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->StartingCredits, 500);
    EXPECT_EQ(second->OwnedCards.size(), cards);
    // Asking again has to give the same holder. The pointer is not compared with first, since a
    // new object may well land at the old address.
    EXPECT_EQ(DefaultsManager::Instance(), second);
}

TEST_F(PricesAndDefaultsTest, TheGamesDefaultsTemplateMatchesTheLocalServicesNewPlayerDefaults) {
    // The shipped content, not the fixture's.
    const Json game = Json::parse(std::ifstream(std::string(DECKSTAR_DEFAULT_CONTENT_DIR) + "/templates/DefaultsManager.json"));
    const Json service = Json::parse(std::ifstream(std::string(DECKSTAR_DEFAULT_CONTENT_DIR) + "/../service/config/title.json"));
    std::vector<std::string> owned, deck;
    int starting = 0;
    for (const Json& component : game["components"]) {
        if (component["type"] == "DefaultsManager") {
            // Card entries in the template have six characters in front of the id, which the
            // service's lists do not, so they are cut off. An entry shorter than that would throw.
            for (const Json& card : component["OwnedCards"]) owned.push_back(card.get<std::string>().substr(6));
            starting = component["StartingCredits"].get<int>();
        }
        if (component["type"] == "Deck")
            for (const Json& card : component["Cards"]) deck.push_back(card.get<std::string>().substr(6));
    }
    // Comparing vectors checks the order as well as the ids, so both files have to list the cards
    // in the same sequence.
    EXPECT_EQ(owned, service["Defaults"]["OwnedCardIds"].get<std::vector<std::string>>());
    // Only the service's first deck is compared, as the template's Deck component describes a
    // single one.
    EXPECT_EQ(deck, service["Defaults"]["Decks"][0]["CardIds"].get<std::vector<std::string>>());
    EXPECT_EQ(starting, service["Defaults"]["StartingCredits"].get<int>());
}

}  // namespace
}  // namespace deckstar::testing
