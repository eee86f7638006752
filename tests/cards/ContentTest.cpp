#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cards/Card.h"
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

}  // namespace
}  // namespace deckstar::test
