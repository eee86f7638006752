// The wave generator: its formulas against worked numbers, the order of its random draws,
// the objects it builds from the level scene, and determinism by seed.
#include <cmath>
#include <set>

#include "LevelFixture.h"
#include "combat/Enemy.h"
#include "combat/EnemyPattern.h"
#include "level/DebugManager.h"
#include "level/EnemyManager.h"
#include "level/LevelSimulation.h"
#include "level/RegularMode.h"
#include "level/SimpleEnemyWave.h"
#include "level/WaveContainer.h"
#include "level/WavePopulator.h"
#include "platform/util/Random.h"

namespace deckstar::test {
namespace {

using D = LevelManager::LevelDifficulty;
using L = LevelManager::LevelLength;

class WaveGenerationTest : public LevelTest {
protected:
    WavePopulator* MakePopulator() {
        auto* p = GameObject::Create("WavePopulator")->AddComponent<WavePopulator>();
        for (const char* kind : {"Enemies/Drone", "Enemies/Raider", "Enemies/Striker", "Enemies/Lancer", "Enemies/Warden"})
            p->AvailableEnemies.emplace_back(kind);
        p->SetRandomSource(&random);
        return p;
    }
    ScriptedRandom random;
};

TEST_F(WaveGenerationTest, DifficultyWeightAndWaveDifficultiesMatchTheWorkedNumbers) {
    WavePopulator* p = MakePopulator();
    struct Case {
        float Base;
        int NumWaves, BaseNumWaves;
        float Weight;
        std::vector<float> FirstWaves;  // leading wave difficulties
        float LastWave;
    };
    const Case cases[] = {
        {6, 6, 6, 6.0f, {4.0f, 4.3333f, 4.6667f, 5.0f, 5.3333f}, 5.6667f},  // Regular Medium
        {6, 5, 6, 7.0169f, {}, 0},
        {6, 7, 6, 4.9831f, {}, 0},
        {3, 3, 2, 1.9831f, {1.3220f, 1.5424f}, 1.7627f},  // Easy Short with 3 waves
        {9, 11, 12, 10.0169f, {}, 9.7134f},               // Hard Long with 11 waves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "base " << c.Base << ", " << c.NumWaves << " of " << c.BaseNumWaves);
        float w = p->GetDifficultyWeighting(c.Base, c.NumWaves, c.BaseNumWaves);
        EXPECT_NEAR(w, c.Weight, 1e-3);
        LevelParameters params{c.NumWaves, w, w / 3};
        for (size_t i = 0; i < c.FirstWaves.size(); ++i)
            EXPECT_NEAR(WavePopulator::WaveDifficulty(params, static_cast<int>(i)), c.FirstWaves[i], 1e-3);
        if (c.LastWave > 0) { EXPECT_NEAR(WavePopulator::WaveDifficulty(params, c.NumWaves - 1), c.LastWave, 1e-3); }
    }
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
    // A wave count outside the possible range is reported and the value still returned.
    float w = p->GetDifficultyWeighting(6, 9, 6);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Bad math: 6"));
    EXPECT_NEAR(w, (1 - (9 - 4.525f) / 2.95f) * 3 + 4.5f, 1e-3);
}

TEST_F(WaveGenerationTest, EnemyCountsFollowTheBandsWithTheJitter) {
    WavePopulator* p = MakePopulator();
    struct Case {
        int EnemyDifficulty;
        float WaveDifficulty, Jitter;
        int Expected;
    };
    const Case cases[] = {
        {3, 4.0f, 0.0f, 4},    // easy band (4 is not above 4): 4.2
        {3, 4.0f, 0.1f, 4},    // 4.3
        {5, 6.5f, 0.0f, 5},    // regular band: 5.25
        {6, 6.5f, 0.0f, 4},    // 3.75
        {6, 6.5f, -0.1f, 4},   // 3.65
        {1, 6.5f, 0.0f, 6},    // at or below the band's low value: groups of 6
        {4, 7.0f, 0.0f, 5},    // 7 exactly counts in the easy band: 3 + 3 x (1 - 2.5 / 5.5)
        {1, 1.322f, 0.0f, 6},  // easy band below its low value (first wave of Easy Short)
        // The wave at the band's low value itself (Hard Short, second wave): nothing to
        // divide by; the enemy counts as easiest there, so a full group of 6.
        {1, 7.5f, 0.0f, 6},
        {7, 7.5f, 0.1f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enemy " << c.EnemyDifficulty << " in wave " << c.WaveDifficulty);
        random = ScriptedRandom();
        random.Values = {c.Jitter};
        EXPECT_EQ(p->SelectNumberOfEnemies(c.EnemyDifficulty, c.WaveDifficulty), c.Expected);
        EXPECT_EQ(random.Calls, std::vector<std::string>{"U(-0.1,0.1)"});
    }
    Log::Clear();
    random = ScriptedRandom();
    p->SelectNumberOfEnemies(3, 4.0f);
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Num enemies: (4.2), Enemy Difficulty (3), difficulty (4)"))
        << testing::PrintToString(LogTexts());
}

TEST_F(WaveGenerationTest, SubWaveCountRollsOnlyFromDifficultyFive) {
    WavePopulator* p = MakePopulator();
    struct Case {
        float Difficulty;
        int Roll;  // -1: no roll expected
        int Expected;
    };
    const Case cases[] = {{4.99f, -1, 2}, {5.0f, 5, 2}, {6.5f, 6, 3}, {6.5f, 7, 2}, {9.5f, 9, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Difficulty);
        random = ScriptedRandom();
        if (c.Roll >= 0) random.Integers = {c.Roll};
        EXPECT_EQ(p->GetNumSubWaves(c.Difficulty), c.Expected);
        EXPECT_EQ(random.Calls.size(), c.Roll >= 0 ? 1u : 0u);
        if (c.Roll >= 0) { EXPECT_EQ(random.Calls[0], "I(5,10)"); }
    }
}

// The draws of a whole Regular Medium level of 6 waves come in the documented order: the
// length, then per wave the sub-wave roll (from difficulty 5), then per sub-wave the template,
// the enemy, the count jitter, the shield roll and, when it is below the wave difficulty,
// the shield chance.
TEST_F(WaveGenerationTest, RandomDrawsComeInTheirOrder) {
    WavePopulator* p = MakePopulator();
    for (int roll : {5, 9}) {
        SCOPED_TRACE(roll);
        random = ScriptedRandom();
        random.Values = {6.0f};  // the length draw: exactly the nominal 6 waves
        random.Integers = {roll};
        WavePopulator::LevelPlan plan = p->PlanLevel(L::Medium, D::Regular, 7);
        ASSERT_EQ(plan.Parameters.NumWaves, 6);
        EXPECT_FLOAT_EQ(plan.Parameters.DifficultyWeight, 6.0f);
        EXPECT_FLOAT_EQ(plan.Parameters.DifficultySpread, 2.0f);

        std::vector<std::string> expected{"U(4.525,7.475)"};
        for (const auto& wave : plan.Waves) {
            if (wave.Difficulty >= 5) expected.push_back("I(5,10)");
            for (size_t j = 0; j < wave.SubWaves.size(); ++j) {
                expected.insert(expected.end(), {"U", "U", "U(-0.1,0.1)", "I(2,10)"});
                if (roll < wave.Difficulty) expected.push_back("U");
                const auto& sub = wave.SubWaves[j];
                EXPECT_FALSE(sub.AddShield);  // every scripted chance is 0
                EXPECT_EQ(sub.TemplateIndex, 0);
                EXPECT_EQ(sub.Enemy.Path(), "Enemies/Drone");
                EXPECT_FLOAT_EQ(sub.Offset.z, j % 2 == 1 ? -80.0f : 0.0f);
                EXPECT_FLOAT_EQ(sub.SpawnDelay, 1.0f);
            }
            size_t expectedSubWaves = wave.Difficulty >= 5 && roll < wave.Difficulty ? 3 : 2;
            EXPECT_EQ(wave.SubWaves.size(), expectedSubWaves) << wave.Difficulty;
        }
        EXPECT_EQ(random.Calls, expected);
        ASSERT_GE(plan.Log.size(), 1u);
        EXPECT_EQ(plan.Log[0].Text, "Populating wave: Regular -> 4");
    }
}

TEST_F(WaveGenerationTest, EnemyChoiceTakesOnlyEasierKindsAndCopesWithNone) {
    WavePopulator* p = MakePopulator();
    struct Case {
        float WaveDifficulty, Draw;
        std::string Expected;
    };
    // Kinds: Drone 1, Raider 2, Striker 4, Lancer 6, Warden 8.
    const Case cases[] = {
        {1.322f, 0.99f, "Enemies/Drone"},   // only difficulty 1 is below 1.322
        {4.5f, 0.0f, "Enemies/Drone"},      // candidates Drone, Raider, Striker
        {4.5f, 0.5f, "Enemies/Raider"},
        {4.5f, 1.0f, "Enemies/Striker"},    // a draw of 1 is limited to the last candidate
        {4.0f, 1.0f, "Enemies/Raider"},     // strictly below: Striker (4) is out
        {9.7f, 1.0f, "Enemies/Warden"},
        {0.5f, 0.7f, "Enemies/Drone"},      // none easier: the easiest kind stands in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.WaveDifficulty);
        random = ScriptedRandom();
        random.Values = {c.Draw};
        SimpleEnemyWave* sub = GameObject::Create("Sub")->AddComponent<SimpleEnemyWave>();
        p->SelectEnemy(c.WaveDifficulty, *sub);
        EXPECT_EQ(sub->Enemy.Path(), c.Expected);
        EXPECT_EQ(random.Calls, std::vector<std::string>{"U"});  // one draw either way
    }
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "No enemy kind easier than 0.5"));

    // No kinds at all: the sub-wave gets no enemy and releases none.
    p->AvailableEnemies.clear();
    random = ScriptedRandom();
    random.Values = {2.0f};  // two waves
    WavePopulator::LevelPlan plan = p->PlanLevel(L::Short, D::Easy, 3);
    ASSERT_EQ(plan.Waves.size(), 2u);
    for (const auto& wave : plan.Waves)
        for (const auto& sub : wave.SubWaves) {
            EXPECT_FALSE(sub.Enemy.Get());
            EXPECT_EQ(sub.NumEnemies, 0);
        }
    // The plan keeps the generator's lines instead of logging them.
    bool reported = false;
    for (const auto& line : plan.Log) reported |= line.Level == LogLevel::Error && line.Text == "No enemy kinds available";
    EXPECT_TRUE(reported);
}

#if DECKSTAR_DEVELOPMENT
// A development scene's testing enemy replaces the choice, and its draw, in every sub-wave.
TEST_F(WaveGenerationTest, TestingEnemyOverridesTheChoiceWithoutADraw) {
    WavePopulator* p = MakePopulator();
    GameObject::Create("Debug")->AddComponent<DebugManager>()->TestingEnemy = TemplateRef("Enemies/Warden");
    random.Values = {2.0f};  // two waves
    random.Integers = {9};   // no shield chances
    WavePopulator::LevelPlan plan = p->PlanLevel(L::Short, D::Easy, 3);
    ASSERT_EQ(plan.Waves.size(), 2u);
    std::vector<std::string> expected{"U(0.525,3.475)"};
    for (const auto& wave : plan.Waves)
        for (const auto& sub : wave.SubWaves) {
            EXPECT_EQ(sub.Enemy.Path(), "Enemies/Warden");
            expected.insert(expected.end(), {"U", "U(-0.1,0.1)", "I(2,10)"});
        }
    EXPECT_EQ(random.Calls, expected);
}
#endif

// The real level scene: the generator builds named wave objects under itself from the
// scene's templates, for the mission the level manager holds.
TEST_F(WaveGenerationTest, LevelSceneBuildsItsWavesFromTheMission) {
    LevelManager::Instance()->CurrentMission = MakeMission(D::Hard, L::Long, 600);
    RegularMode::Instance()->On = true;
    Load("GameScene");
    EnemyManager* runner = EnemyManager::Instance();
    ASSERT_NE(runner, nullptr);
    EXPECT_GE(runner->NumWaves(), 11);
    EXPECT_LE(runner->NumWaves(), 13);
    EXPECT_EQ(runner->AvailableEnemyWaves().size(), 11u);  // the regular templates

    auto* populator = FindObjectOfType<WavePopulator>();
    ASSERT_NE(populator, nullptr);
    const auto& waves = runner->EnemyWaves();
    ASSERT_EQ(static_cast<int>(waves.size()) + (runner->ActiveWave() ? 1 : 0), runner->NumWaves());
    std::set<std::string> kinds;
    for (size_t i = 0; i < waves.size(); ++i) {
        auto* container = dynamic_cast<WaveContainer*>(waves[i].Get());
        ASSERT_NE(container, nullptr);
        GameObject* go = container->GetGameObject();
        EXPECT_EQ(go->GetTransform().Parent(), &populator->GetTransform());
        EXPECT_EQ(go->Name(), "Wave(" + std::to_string(i + (runner->ActiveWave() ? 1 : 0)) + ")");
        ASSERT_GE(container->SubWaves.size(), 2u);
        ASSERT_LE(container->SubWaves.size(), 3u);
        for (size_t j = 0; j < container->SubWaves.size(); ++j) {
            auto* sub = dynamic_cast<SimpleEnemyWave*>(container->SubWaves[j].Get());
            ASSERT_NE(sub, nullptr);
            EXPECT_EQ(sub->GetGameObject()->Name(), "EnemyWave(" + std::to_string(j) + ")");
            EXPECT_EQ(sub->GetTransform().Parent(), &go->GetTransform());
            EXPECT_GE(sub->NumEnemies, 3);
            EXPECT_LE(sub->NumEnemies, 6);
            EXPECT_FLOAT_EQ(sub->EndPattern.Get()->WaveOffset.z, j % 2 == 1 ? -80.0f : 0.0f);
            ASSERT_TRUE(sub->Enemy.Get());
            kinds.insert(sub->Enemy.Path());
        }
    }
    EXPECT_GE(kinds.size(), 3u);  // a long hard level mixes its enemy kinds
}

TEST_F(WaveGenerationTest, SameSeedSameLevelAndTheDumpShowsIt) {
    LevelManager::Mission mission;
    std::string error;
    ASSERT_TRUE(LevelSimulation::ParseMission("hard:LONG", mission, error));
    nlohmann::json first = LevelSimulation::DumpWaves(mission, 41, 3);
    nlohmann::json again = LevelSimulation::DumpWaves(mission, 42, 2);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[1], again[0]);
    EXPECT_EQ(first[2], again[1]);
    EXPECT_NE(first[0], first[1]);

    const nlohmann::json& level = first[0];
    EXPECT_EQ(level["Seed"], 41);
    EXPECT_EQ(level["Mission"]["difficulty"], "Hard");
    EXPECT_EQ(level["Mission"]["length"], "Long");
    int n = level["LevelParameters"]["NumWaves"];
    ASSERT_EQ(level["Waves"].size(), static_cast<size_t>(n));
    const nlohmann::json& sub = level["Waves"][0]["SubWaves"][1];
    for (const char* key : {"Template", "Enemy", "EnemyDifficulty", "NumEnemies", "AddShield", "WaveOffset", "SpawnDelay"})
        EXPECT_TRUE(sub.contains(key)) << key;
    EXPECT_EQ(sub["WaveOffset"][2], -80.0);
    EXPECT_EQ(level["Log"][0].get<std::string>().rfind("Populating wave: Hard -> ", 0), 0u);
}

TEST_F(WaveGenerationTest, MissionTextsParseCaseInsensitivelyAndRejectTheRest) {
    struct Case {
        const char* Text;
        bool Ok;
        D Difficulty;
        L Length;
    };
    const Case cases[] = {
        {"Regular:Medium", true, D::Regular, L::Medium}, {"easy:short", true, D::Easy, L::Short},
        {"HARD:long", true, D::Hard, L::Long},            {"Regular", false, {}, {}},
        {"Regular:Huge", false, {}, {}},                  {"NumDifficulties:Short", false, {}, {}},
        {":", false, {}, {}},                             {"Hard:Long:Extra", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        LevelManager::Mission m;
        std::string error;
        EXPECT_EQ(LevelSimulation::ParseMission(c.Text, m, error), c.Ok);
        if (c.Ok) {
            EXPECT_EQ(m.Difficulty, c.Difficulty);
            EXPECT_EQ(m.Length, c.Length);
        } else {
            EXPECT_NE(error.find("DIFFICULTY:LENGTH"), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace deckstar::test
