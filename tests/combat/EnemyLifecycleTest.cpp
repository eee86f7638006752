// An enemy's finished notification: raised once, with the enemy, whatever destroys it.
#include <map>
#include <string>
#include <vector>

#include "combat/Enemy1.h"
#include "combat/EnemyLinePattern.h"
#include "level/EnemyNode.h"
#include "level/LevelFixture.h"
#include "level/SimpleEnemyWave.h"
#include "level/WaveContainer.h"

namespace deckstar::test {
namespace {

class EnemyLifecycleTest : public LevelTest {
protected:
    // A wave of one sub-wave releasing Drones towards a line above the origin.
    SimpleEnemyWave* MakeWave(int numEnemies) {
        GameObject* wave = GameObject::Create("Wave");
        wave->AddComponent<WaveContainer>();
        GameObject* go = GameObject::Create("Sub", &wave->GetTransform());
        auto* sub = go->AddComponent<SimpleEnemyWave>();
        GameObject* spawn = GameObject::Create("SpawnPoint", &go->GetTransform());
        spawn->GetTransform().SetPosition({-300, 0, 300});
        sub->SpawnPoint = Ref<EnemyNode>(spawn->AddComponent<EnemyNode>());
        auto* line = GameObject::Create("Formation", &go->GetTransform())->AddComponent<EnemyLinePattern>();
        line->Width = 100;
        sub->EndPattern = Ref<EnemyPattern>(line);
        sub->Enemy = TemplateRef("Enemies/Drone");
        sub->NumEnemies = numEnemies;
        sub->SpawnDelay = 0.1f;
        sub->Activate();
        return sub;
    }
    // Counts every enemy's notifications, checking each names the enemy that raised it.
    void Watch(Enemy* enemy) {
        enemy->OnFinished.Add([this, enemy](Enemy* raised) {
            EXPECT_EQ(raised, enemy);
            ++finished[enemy];
        });
    }
    std::map<Enemy*, int> finished;
};

TEST_F(EnemyLifecycleTest, KilledSeveralTimesInOneFrameFinishesOnce) {
    Enemy1* enemy = GameObject::Create("Target")->AddComponent<Enemy1>();
    Watch(enemy);
    Step();
    Destroy(enemy->GetGameObject());
    Destroy(enemy->GetGameObject());
    Destroy(enemy);
    EXPECT_EQ(finished[enemy], 0);  // the object goes at the end of the frame
    Step();
    EXPECT_EQ(finished[enemy], 1);
    Step(3);
    EXPECT_EQ(finished[enemy], 1);
}

TEST_F(EnemyLifecycleTest, EnemiesDestroyedWithTheirWaveFinishOnceAndDoNotEndTheSubWave) {
    StepSeconds(2);
    SimpleEnemyWave* sub = MakeWave(3);
    int subFinished = 0;
    sub->OnFinished.Add([&] { ++subFinished; });
    StepSeconds(0.5);
    ASSERT_EQ(sub->ActiveEnemies().size(), 3u);
    std::vector<Enemy*> enemies;
    for (const auto& ref : sub->ActiveEnemies()) {
        enemies.push_back(ref.Get());
        Watch(ref.Get());
    }
    Destroy(enemies[0]->GetGameObject());  // one killed in the same frame as its wave goes
    Destroy(sub->GetTransform().Parent()->GetGameObject());
    Step();
    for (Enemy* e : enemies) EXPECT_EQ(finished[e], 1);
    EXPECT_EQ(subFinished, 0);
}

TEST_F(EnemyLifecycleTest, EnemiesDestroyedWithTheSceneFinishOnce) {
    StepSeconds(2);
    SimpleEnemyWave* sub = MakeWave(2);
    StepSeconds(0.3);
    ASSERT_EQ(sub->ActiveEnemies().size(), 2u);
    for (const auto& ref : sub->ActiveEnemies()) Watch(ref.Get());
    EndEngine();
    ASSERT_EQ(finished.size(), 2u);
    for (const auto& [enemy, count] : finished) EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace deckstar::test
