#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "backend/PlayFabManager.h"
#include "cards/Card.h"
#include "cards/CardButton.h"
#include "cards/CardItem.h"
#include "cards/CardManager.h"
#include "cards/CardPanel.h"
#include "cards/CardSlotManager.h"
#include "cards/EnergyBar.h"
#include "cards/EnergyManager.h"
#include "platform/core/Object.h"
#include "platform/net/PlayFabSettings.h"
#include "platform/net/ServiceTransport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/VectorSprite.h"
#include "profile/DefaultsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/util/Log.h"

namespace deckstar::test {
namespace {

// The game's own content: every card template loads, carries a card with a cost from 1 to 6
// and has a title and description in the text catalogue.
TEST(CardContentTest, EveryCardTemplateLoadsWithItsCostAndCatalogueText) {
    Log::SetEcho(false);
    Log::Clear();
    Engine engine;
    const std::optional<std::string> text = Resources::LoadText("CardData");
    ASSERT_TRUE(text.has_value());
    const nlohmann::json catalogue = nlohmann::json::parse(*text);
    for (const char* id : {"DeflectBullet", "HomingShot", "HomingTripleShot", "IncreaseBulletSize", "IncreaseFireRate",
                           "Missile", "RestoreShield", "TeleportShip", "SpawnTurret", "CounterMeasures"}) {
        SCOPED_TRACE(id);
        const GameObject* object = Resources::LoadTemplate(std::string("Cards/") + id);
        ASSERT_NE(object, nullptr) << Log::Entries().back().Text;
        EXPECT_EQ(object->Name(), id);
        const Card* card = object->GetComponent<Card>();
        ASSERT_NE(card, nullptr);
        EXPECT_GE(card->EnergyCost, 1);
        EXPECT_LE(card->EnergyCost, 6);
        EXPECT_FALSE(card->Icon.empty());
        int entries = 0;
        for (const auto& entry : catalogue["Cards"])
            if (entry.value("id", "") == id && !entry.value("title", "").empty() && !entry.value("description", "").empty())
                ++entries;
        EXPECT_EQ(entries, 1);
    }
}

struct Silent : ServiceTransport {
    void Send(ServiceCall, ReplyHandler) override {}
};

// Fresh process-wide managers for one test, with a hub whose calls never get an answer; the
// managers are forgotten again when the test's engine is gone.
struct OfflineManagers {
    OfflineManagers() {
        Log::SetEcho(false);
        Log::Clear();
        Reset();
        PlayFabManager::SetTransportFactory([](const PlayFabSettings&) { return std::make_unique<Silent>(); });
    }
    ~OfflineManagers() {
        PlayFabManager::SetTransportFactory({});
        Reset();
    }
    static void Reset() {
        PlayFabManager::ResetClassState();
        CardManager::ResetClassState();
        DefaultsManager::ResetClassState();
    }
};

// Each card's icon is a picture described as shapes in content/sprites, drawn at load: it must
// draw, fill most of its square and show more than one colour.
TEST(CardContentTest, EveryCardIconIsDrawnFromItsShapes) {
    Log::SetEcho(false);
    Engine engine;
    for (const char* id : {"DeflectBullet", "HomingShot", "HomingTripleShot", "IncreaseBulletSize", "IncreaseFireRate",
                           "Missile", "RestoreShield", "TeleportShip", "SpawnTurret", "CounterMeasures"}) {
        SCOPED_TRACE(id);
        const Card* card = Resources::LoadTemplate(std::string("Cards/") + id)->GetComponent<Card>();
        std::ifstream in(std::string(DECKSTAR_DEFAULT_CONTENT_DIR) + "/sprites/" + card->Icon + ".json");
        ASSERT_TRUE(in.good()) << card->Icon;
        std::stringstream text;
        text << in.rdbuf();
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        std::string error;
        ASSERT_TRUE(VectorSprite::Rasterize(text.str(), w, h, px, error)) << error;
        ASSERT_EQ(w * h * 4, static_cast<int>(px.size()));
        int opaque = 0;
        std::set<uint32_t> colours;
        for (size_t i = 0; i < px.size(); i += 4) {
            opaque += px[i + 3] > 200;
            colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
        }
        EXPECT_GT(opaque, w * h / 2);
        EXPECT_GT(colours.size(), 4u);
    }
    // Descriptions that draw nothing are refused with the reason.
    for (const char* bad : {"[1, 2]", R"({"Shapes": [{"Circle": [0, 0]}]})", R"({"Size": 0, "Shapes": []})",
                            R"({"Shapes": [{"Polygon": [[0, 0], [1, 1]], "Color": "#FFFFFFFF"}]})",
                            R"({"Shapes": [{"Line": [[0, 0], [9, 9]], "Width": 2, "Color": "nocolour"}]})"}) {
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        std::string error;
        EXPECT_FALSE(VectorSprite::Rasterize(bad, w, h, px, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// The game's card catalogue: the manager made on first use knows all ten cards with their texts
// (no catalogue warning), and a new player's first deck is the defaults' deck of six.
TEST(CardContentTest, TheManagerMadeOnFirstUseKnowsEveryCardAndDealsTheFirstDeck) {
    OfflineManagers offline;
    {
        EngineOptions options;
        options.FixedDeltaTime = 1.0 / 60.0;
        Engine engine(options);
        CardManager* cards = CardManager::Instance();
        engine.Step();
        EXPECT_EQ(cards->AllCards.size(), 10u);
        for (const TemplateRef& ref : cards->AllCards) {
            ASSERT_NE(ref.Get(), nullptr);
            EXPECT_FALSE(ref.Get()->GetComponent<Card>()->Title.empty()) << ref.Get()->Name();
        }
        for (const LogEntry& entry : Log::Entries())
            EXPECT_NE(entry.Level, LogLevel::Warning) << entry.Text;
        ASSERT_NE(cards->CurrentDeck.Get(), nullptr);
        EXPECT_EQ(cards->CurrentDeck->Cards.size(), 6u);
        EXPECT_EQ(cards->AvailableCardInstances.size(), 6u);
    }
}

// The card bar template a level places on its interface: four slots bound to their buttons and
// widgets, the energy pool and bar, the effects register and the active-effects column.
TEST(CardContentTest, CardBarTemplateDealsTheDeckIntoItsFourSlots) {
    OfflineManagers offline;
    {
        EngineOptions options;
        options.FixedDeltaTime = 1.0 / 60.0;
        Engine engine(options);
        const GameObject* bar = Resources::LoadTemplate("Cards/CardBar");
        ASSERT_NE(bar, nullptr) << Log::Entries().back().Text;
        ASSERT_NE(Resources::LoadTemplate("Cards/ActiveEffectPanel"), nullptr);
        GameObject* canvas = GameObject::Create("HUD");
        canvas->AddComponent<Canvas>();
        GameObject* made = Instantiate(*bar, &canvas->GetTransform());
        CardManager* cards = CardManager::Instance();
        cards->AvailableCardInstances.clear();
        for (const char* id : {"RestoreShield", "Missile", "HomingShot", "TeleportShip", "IncreaseFireRate"})
            cards->AvailableCardInstances.emplace_back(
                Instantiate(*Resources::LoadTemplate(std::string("Cards/") + id))->GetComponent<Card>());
        engine.Step();
        engine.Step();
        auto* panel = made->GetComponentInChildren<CardPanel>();
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->SlotManagers.size(), 4u);
        for (const auto& slot : panel->SlotManagers) {
            ASSERT_NE(slot->Button.Get(), nullptr);
            EXPECT_NE(slot->Card(), nullptr);
            EXPECT_EQ(slot->State, CardSlotManager::ActivationState::Activating);
            EXPECT_NE(slot->Button->CooldownImage.Get(), nullptr);
        }
        for (CardItem* item : made->GetComponentsInChildren<CardItem>()) {
            EXPECT_NE(item->ActivateError.Get(), nullptr);
            EXPECT_NE(item->EnergyCooldown.Get(), nullptr);
        }
        EXPECT_NE(made->GetComponentInChildren<EnergyBar>()->Fill.Get(), nullptr);
        EXPECT_FLOAT_EQ(made->GetComponent<EnergyManager>()->Energy(), 10.0f);
        EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
    }
}

}  // namespace
}  // namespace deckstar::test
