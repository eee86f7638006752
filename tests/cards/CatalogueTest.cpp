/*
 * Tests how the CardManager gets its catalogue, card texts, deck and live copies, and how it lets
 * go of its event handlers. The texts come from JSON matched to card templates by id, with each
 * mismatch logged as a warning. The deck comes from the defaults or from inventory data and is
 * turned into live cards in the active scene. Backend events are invoked by hand, because the
 * fixture's transport never answers.
 */
#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "CardsFixture.h"
#include "backend/InventoryData.h"
#include "backend/OpenLootBoxRequest.h"
#include "backend/PlayFabManager.h"
#include "backend/UnlockAbilityRequest.h"
#include "cards/Card.h"
#include "cards/CardManager.h"
#include "cards/Deck.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/util/Log.h"

namespace deckstar::test {
namespace {

class CatalogueTest : public CardsFixture {
protected:
    // Looks a card up by exact template name among the catalogue's entries, passing over
    // references that do not resolve; null when there is none.
    const Card* Template(const std::string& id) const {
        for (const TemplateRef& ref : Manager->AllCards)
            if (ref.Get() && ref.Get()->Name() == id) return ref.Get()->GetComponent<Card>();
        return nullptr;
    }
    // Not made in SetUp, because one test must write a catalogue template before the manager is
    // first used.
    CardManager* Manager = nullptr;
};

TEST_F(CatalogueTest, CardTextsAreMatchedIgnoringCaseAndEveryProblemIsAWarning) {
    Manager = CardManager::Instance();
    Step();
    EXPECT_TRUE(Log::Contains(LogLevel::Info,
                              "CardIds: HomingShot,IncreaseFireRate,RestoreShield,Missile,DeflectBullet,TeleportShip"));
    EXPECT_EQ(Template("Missile")->Title, "Missile title");  // from the content folder's catalogue
    // The catalogue made on first use is the defaults' owned cards: the other texts match nothing.
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"Unmatched card data: HomingTripleShot",
                                                    "Unmatched card data: IncreaseBulletSize",
                                                    "Unmatched card data: SpawnTurret",
                                                    "Unmatched card data: CounterMeasures"}));

    struct Case {
        std::string Data;
        std::vector<std::string> Expected;
    };
    // Covers four of the six cards, with ids in mixed case, and leaves Missile and TeleportShip
    // for the first case to get wrong.
    const std::string allButTwo =
        R"({"id": "homingshot", "title": "H", "description": "d"}, {"id": "INCREASEFIRERATE", "title": "F", "description": "d"},
           {"id": "RestoreShield", "title": "R", "description": "d"}, {"id": "DeflectBullet", "title": "D", "description": "d"})";
    // In the first case Missile has no description, Nope belongs to no card and TeleportShip has
    // no entry, which gives one warning of each kind. Entries are reported as they are read,
    // missing cards after them in catalogue order. Text without a Cards list and text that is not
    // JSON both count as six missing cards.
    const std::vector<Case> cases = {
        {R"({"Cards": [)" + allButTwo + R"(, {"id": "missile", "title": "Torpedo"}, {"id": "Nope", "title": "x", "description": "y"}]})",
         {"Bad data for card: missile", "Unmatched card data: Nope", "Missing Card Data: teleportship"}},
        {R"({"Other": 1})",
         {"Missing Card Data: homingshot", "Missing Card Data: increasefirerate", "Missing Card Data: restoreshield",
          "Missing Card Data: missile", "Missing Card Data: deflectbullet", "Missing Card Data: teleportship"}},
        {"not json",
         {"Missing Card Data: homingshot", "Missing Card Data: increasefirerate", "Missing Card Data: restoreshield",
          "Missing Card Data: missile", "Missing Card Data: deflectbullet", "Missing Card Data: teleportship"}},
    };
    for (const Case& c : cases) {
        // Cleared for each case, as the expected list must be all the warnings of that one call.
        Log::Clear();
        Manager->CardData = c.Data;
        Manager->PopulateCardData();
        EXPECT_EQ(Warnings(), c.Expected) << c.Data;
    }
    // The first case set the texts it had: a missing description is left empty.
    Log::Clear();
    Manager->CardData = R"({"Cards": [{"id": "missile", "title": "Torpedo"}]})";
    Manager->PopulateCardData();
    EXPECT_EQ(Template("Missile")->Title, "Torpedo");
    EXPECT_EQ(Template("Missile")->Description(), "");
    // Set by the first case and still there: later catalogues that lack a card leave its earlier
    // texts alone.
    EXPECT_EQ(Template("HomingShot")->Title, "H");
}

// The game lists its catalogue in the "CardManager" template: a manager made on first use
// knows every card, owned or not, and cards unlocked by a purchase or a loot box become new.
TEST_F(CatalogueTest, TheCatalogueTemplateListsEveryCardAndUnlockedCardsBecomeNew) {
    const std::vector<std::string> all = {"DeflectBullet", "HomingShot",    "HomingTripleShot", "IncreaseBulletSize",
                                          "IncreaseFireRate", "Missile",    "RestoreShield",    "TeleportShip",
                                          "SpawnTurret",   "CounterMeasures"};
    nlohmann::json list = nlohmann::json::array();
    for (const std::string& id : all) list.push_back("Cards/" + id);
    // Written before Instance() below, since the template is read when the manager is made.
    std::ofstream(Folder + "/content/templates/CardManager.json")
        << nlohmann::json{{"name", "CardManager"},
                          {"components", nlohmann::json::array({{{"type", "CardManager"}, {"AllCards", list}}})}}
               .dump();
    Manager = CardManager::Instance();
    Step();
    std::vector<std::string> ids;
    // An entry that does not load becomes "?", so it shows up as a difference in the list instead
    // of a null access.
    for (const TemplateRef& card : Manager->AllCards) ids.push_back(card.Get() ? card.Get()->Name() : "?");
    EXPECT_EQ(ids, all);
    EXPECT_EQ(Warnings(), std::vector<std::string>{}) << "every text entry matches a catalogue card";
    EXPECT_EQ(Template("SpawnTurret")->Title, "SpawnTurret title");
    EXPECT_EQ(Manager->NumUnownedCards(), 10);  // nothing owned before the first inventory
    ASSERT_NE(Manager->CurrentDeck.Get(), nullptr);
    // A deck exists although nothing is owned yet: it is the defaults' deck of six, not one from
    // an inventory.
    EXPECT_EQ(Manager->CurrentDeck->Cards.size(), DefaultCards.size());

    PlayFabManager* hub = PlayFabManager::Instance();
    // Both requests feed the same list, in the order the unlocks arrive.
    hub->UnlockAbilityRequest->OnCardUnlocked.Invoke("SpawnTurret");
    hub->OpenLootBoxRequest->OnCardUnlocked.Invoke("CounterMeasures");
    EXPECT_EQ(Manager->NewCardIds, (std::vector<std::string>{"SpawnTurret", "CounterMeasures"}));
    Manager->OnApplicationQuit();  // detached: later unlocks no longer reach it
    hub->UnlockAbilityRequest->OnCardUnlocked.Invoke("Missile");
    hub->OpenLootBoxRequest->OnCardUnlocked.Invoke("Missile");
    EXPECT_EQ(Manager->NewCardIds.size(), 2u);
}

TEST_F(CatalogueTest, LiveCopiesOfTheCurrentDeckAreMadeAndRebuiltOnEverySceneLoad) {
    Manager = CardManager::Instance();
    Step();
    ASSERT_EQ(Manager->AvailableCardInstances.size(), 6u);
    Card* first = Manager->AvailableCardInstances[0].Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Id(), "HomingShot");
    EXPECT_NE(first->GetGameObject(), Manager->CurrentDeck->Cards[0].Get());  // a copy, not the template
    // The copies belong to the active scene, which is why a scene load destroys them and they have
    // to be made again.
    EXPECT_EQ(first->GetGameObject()->GetScene(), SceneManager::RootObjects().front()->GetScene());

    // The raw pointer dangles once the scene is replaced; the reference reads as null instead and
    // can be checked.
    Ref<Card> old(first);
    SceneManager::LoadScene("Level");
    Step(2);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Level");
    EXPECT_EQ(old.Get(), nullptr);  // gone with the old scene
    ASSERT_EQ(Manager->AvailableCardInstances.size(), 6u);
    for (const auto& live : Manager->AvailableCardInstances) {
        // Checked before use: six entries alone would not show that they point to cards of the new
        // scene.
        ASSERT_NE(live.Get(), nullptr);
        EXPECT_EQ(live->GetGameObject()->GetScene()->Name(), "Level");
    }

    // A new deck from the backend replaces the copies at once.
    InventoryData data;
    // Three ids give two cards: "missile" is matched in spite of its case, and "Unknown" is
    // dropped.
    data.Decks.push_back(DeckData{{"missile", "RestoreShield", "Unknown"}});
    // Out of range for a list of one deck, so the manager falls back to index 0.
    data.CurrentDeck = 3;
    Manager->OnInventoryUpdated(data);
    Step();
    ASSERT_EQ(Manager->AvailableCardInstances.size(), 2u);
    EXPECT_EQ(Manager->AvailableCardInstances[0]->Id(), "Missile");
    EXPECT_EQ(Manager->AvailableCardInstances[1]->Id(), "RestoreShield");
    EXPECT_EQ(Manager->CurrentDeckIndex(), 0);
}

TEST_F(CatalogueTest, HandlersAreDetachedOnceAndNotAtAllWhenTheHubIsGone) {
    Manager = CardManager::Instance();
    Step();
    PlayFabManager* hub = PlayFabManager::Instance();
    // Counted once the manager has subscribed. The checks compare with these numbers instead of
    // fixed ones, as others may be subscribed too.
    const size_t inventory = hub->OnInventoryDataReceived.Count();
    const size_t scenes = SceneManager::OnSceneLoaded.Count();
    Manager->OnApplicationQuit();
    EXPECT_TRUE(Manager->HasDetached);
    EXPECT_EQ(hub->OnInventoryDataReceived.Count(), inventory - 1);
    EXPECT_EQ(SceneManager::OnSceneLoaded.Count(), scenes - 1);
    // Bound again (as a second subscription would be): destroying the manager afterwards
    // must not detach a second time.
    Connection again = hub->OnInventoryDataReceived.Add(Manager, &CardManager::OnInventoryUpdated);
    Destroy(Manager->GetGameObject());
    Step();
    // Quitting took the count to inventory - 1 and binding again brought it back to inventory; a
    // second detach on destruction would leave one less.
    EXPECT_EQ(hub->OnInventoryDataReceived.Count(), inventory);
    // The manager is gone, so its handler is removed by hand, or a later event would call into a
    // destroyed object.
    hub->OnInventoryDataReceived.Remove(again);
    EXPECT_TRUE(CardManager::InstanceDestroyed());
}

}  // namespace
}  // namespace deckstar::test
