#include <gtest/gtest.h>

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

// The card bar template a level places on its interface: four slots bound to their buttons and
// widgets, the energy pool and bar, the effects register and the active-effects column.
TEST(CardContentTest, CardBarTemplateDealsTheDeckIntoItsFourSlots) {
    Log::SetEcho(false);
    Log::Clear();
    PlayFabManager::ResetClassState();
    CardManager::ResetClassState();
    DefaultsManager::ResetClassState();
    PlayFabManager::SetTransportFactory([](const PlayFabSettings&) { return std::make_unique<Silent>(); });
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
    PlayFabManager::SetTransportFactory({});
    PlayFabManager::ResetClassState();
    CardManager::ResetClassState();
    DefaultsManager::ResetClassState();
}

}  // namespace
}  // namespace deckstar::test
