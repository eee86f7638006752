// The title configuration: the built-in default, its file, and refusals of unusable files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/TitleConfig.h"

namespace deckstar::service {
namespace {

using nlohmann::json;

// Parses the file on each call, so a test can alter its copy without touching the next one. A
// missing file gives empty text, on which json::parse throws, so the test stops there.
json ConfigFile() {
  std::ifstream in(std::string(DECKSTAR_TEST_FIXTURES) + "/../../../service/config/title.json");
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

// The first comparison passes both sides through TitleConfig, so a member lost on the way would be
// missing from both and go unnoticed. The second compares with the raw file and catches that.
TEST(TitleConfigTest, BuiltinConfigurationIsTheShippedFile) {
  json file = ConfigFile();
  EXPECT_EQ(TitleConfig::Builtin().ToJson(), TitleConfig::FromJson(file).ToJson());
  EXPECT_EQ(TitleConfig::Builtin().ToJson(), file);
}

// Comparing the built-in configuration with the file would not notice a change made to both, so
// the values are pinned here. The one default deck must hold the six default cards in the same
// order.
TEST(TitleConfigTest, BuiltinConfigurationHoldsTheGamesContent) {
  TitleConfig config = TitleConfig::Builtin();
  EXPECT_EQ(config.TitleId, "DECK1");
  EXPECT_EQ(config.Price("AbilityUnlockCost"), 250);
  EXPECT_EQ(config.Price("InitialShipUnlockCost"), 1000);
  EXPECT_EQ(config.Price("LootBoxCost"), 400);
  EXPECT_EQ(config.Price("ShipVariantCost"), 600);
  EXPECT_EQ(config.Cards.size(), 10u);
  EXPECT_EQ(config.Ships, (std::vector<std::string>{"BaseShip", "LaserShip"}));
  EXPECT_EQ(config.StartingCredits, 500);
  EXPECT_EQ(config.DefaultCardIds.size(), 6u);
  ASSERT_EQ(config.DefaultDecks.size(), 1u);
  EXPECT_EQ(config.DefaultDecks[0], config.DefaultCardIds);
  EXPECT_EQ(config.DefaultShipIds, (std::vector<std::string>{"BaseShip"}));
  EXPECT_EQ(config.DefaultSelectedShip, "BaseShip");
}

// Each case breaks one thing in a fresh copy of the good file, so the error can only come from
// that change. Prices are text in this file, which is why the negative one is "-5" and not a
// number: it has to get past the type check to reach the sign check. LaserShip is in the
// catalogue, but the default player owns only BaseShip, so that case tests ownership and not an
// unknown name.
TEST(TitleConfigTest, UnusableConfigurationsNameTheMemberAtFault) {
  struct Case {
    const char* Name;
    std::function<void(json&)> Break;
    std::string Mentions;
  } cases[] = {
      {"no title id", [](json& c) { c.erase("TitleId"); }, "TitleId"},
      {"price missing", [](json& c) { c["TitleData"].erase("LootBoxCost"); }, "LootBoxCost"},
      {"price not a number", [](json& c) { c["TitleData"]["AbilityUnlockCost"] = "cheap"; }, "AbilityUnlockCost"},
      {"negative price", [](json& c) { c["TitleData"]["AbilityUnlockCost"] = "-5"; }, "AbilityUnlockCost"},
      {"title data not text", [](json& c) { c["TitleData"]["Motd"] = 3; }, "Motd"},
      {"default card not in the catalogue", [](json& c) { c["Defaults"]["OwnedCardIds"].push_back("Laser"); }, "Laser"},
      {"deck card not owned", [](json& c) { c["Defaults"]["Decks"][0]["CardIds"].push_back("SpawnTurret"); },
       "SpawnTurret"},
      {"selected ship not owned", [](json& c) { c["Defaults"]["SelectedShip"] = "LaserShip"; }, "SelectedShip"},
      {"card listed twice", [](json& c) { c["Cards"].push_back("Missile"); }, "Missile"},
      {"negative starting credits", [](json& c) { c["Defaults"]["StartingCredits"] = -1; }, "StartingCredits"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    json config = ConfigFile();
    c.Break(config);
    try {
      TitleConfig::FromJson(config);
      // Reached only when FromJson did not throw. An exception of another type is not caught below
      // and fails the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const TitleConfig::Invalid& e) {
      EXPECT_NE(std::string(e.what()).find(c.Mentions), std::string::npos) << e.what();
    }
  }
  // Broken JSON and an unreadable file must arrive as the same Invalid as a bad member, so a
  // caller has one type to catch.
  EXPECT_THROW(TitleConfig::FromJsonText("{"), TitleConfig::Invalid);
  EXPECT_THROW(TitleConfig::FromFile("/nonexistent/title.json"), TitleConfig::Invalid);
  // Prices may carry spaces and a plus sign, as the game reads them.
  json spaced = ConfigFile();
  spaced["TitleData"]["LootBoxCost"] = " +150 ";
  EXPECT_EQ(TitleConfig::FromJson(spaced).Price("LootBoxCost"), 150);
}

}  // namespace
}  // namespace deckstar::service
