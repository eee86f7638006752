#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "cards/CardManager.h"
#include "cards/Deck.h"
#include "platform/core/GameObject.h"
#include "profile/AnalyticsEventLog.h"
#include "profile/AnalyticsManager.h"

namespace deckstar::testing {
namespace {

std::vector<Json> Lines(const std::string& path) {
    std::vector<Json> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) lines.push_back(Json::parse(line));
    return lines;
}

struct AnalyticsTest : EconomyFixture {
    std::string File() const { return DataDir + "/analytics.jsonl"; }
    void UseDeck(const std::vector<std::string>& ids) {
        Deck* deck = GameObject::Create("TestDeck")->AddComponent<Deck>();
        for (const auto& id : ids) deck->Cards.emplace_back("Cards/" + id);
        CardManager::Instance()->CurrentDeck = Ref<Deck>(deck);
    }
    std::vector<std::string> Names() {
        AnalyticsManager::Flush();
        std::vector<std::string> names;
        for (const Json& line : Lines(File())) names.push_back(line["event"]);
        return names;
    }
};

TEST_F(AnalyticsTest, ALevelStartWithAFourCardDeckSendsTheStartThenOneCardEventPerCardInDeckOrder) {
    UseDeck({"Missile", "HomingShot", "RestoreShield", "DeflectBullet"});
    AnalyticsManager::ReportLevelStarted(LevelManager::LevelLength::Short, LevelManager::LevelDifficulty::Easy);
    AnalyticsManager::Flush();
    const std::vector<Json> lines = Lines(File());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["event"], "level_start");
    EXPECT_EQ(lines[0]["params"]["length"], LevelManager::NameOf(LevelManager::LevelLength::Short));
    EXPECT_EQ(lines[0]["params"]["difficulty"], LevelManager::NameOf(LevelManager::LevelDifficulty::Easy));
    std::vector<std::string> cards;
    for (size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["event"], "card_loaded");
        cards.push_back(lines[i]["params"]["id"]);
    }
    EXPECT_EQ(cards, (std::vector<std::string>{"Missile", "HomingShot", "RestoreShield", "DeflectBullet"}));
    for (const Json& line : lines) {
        EXPECT_TRUE(line["time"].is_string());
        EXPECT_EQ(line["run"], lines[0]["run"]);
    }
}

TEST_F(AnalyticsTest, AnEmptyDeckSendsOnlyTheStartAndTheOtherReportsSendOneEventEach) {
    UseDeck({});
    const auto length = LevelManager::LevelLength::Long;
    const auto difficulty = LevelManager::LevelDifficulty::Hard;
    AnalyticsManager::ReportLevelStarted(length, difficulty);
    AnalyticsManager::ReportLevelComplete(length, difficulty);
    AnalyticsManager::ReportLevelFailed(length, difficulty);
    AnalyticsManager::ReportLevelSkip(length, difficulty);
    AnalyticsManager::ReportVisitScreen("Hangar");
    EXPECT_EQ(Names(), (std::vector<std::string>{"level_start", "level_complete", "level_fail", "level_skip",
                                                 "screen_visit"}));
    EXPECT_EQ(Lines(File()).back()["params"], (Json{{"screen_name", "Hangar"}}));
}

TEST_F(AnalyticsTest, TheFileIsCappedByDroppingTheOldestLinesAndKeepsGrowingAcrossRuns) {
    const std::string path = DataDir + "/capped.jsonl";
    {
        AnalyticsEventLog events(path, 10);
        for (int i = 0; i < 40; ++i) events.Send("screen_visit", {{"n", i}});
    }  // the destructor writes what is queued
    std::vector<Json> lines = Lines(path);
    EXPECT_LE(lines.size(), 12u);
    EXPECT_GE(lines.size(), 10u);
    EXPECT_EQ(lines.back()["params"]["n"], 39);
    {
        AnalyticsEventLog events(path, 10);
        events.Send("screen_visit", {{"n", 40}});
        events.Flush();
        lines = Lines(path);
        EXPECT_LE(lines.size(), 12u);
        EXPECT_EQ(lines.back()["params"]["n"], 40);
    }
}

}  // namespace
}  // namespace deckstar::testing
