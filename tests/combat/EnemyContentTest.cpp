// The shipped enemy kinds and wave templates of the level scene, and a hook sub-wave of it flown
// into its ring.
#include <algorithm>
#include <set>
#include <string>

#include "combat/BulletManager.h"
#include "combat/Enemy1.h"
#include "combat/EnemyMovement.h"
#include "combat/EnemyPattern.h"
#include "combat/HookMovement.h"
#include "combat/PlayerShip.h"
#include "combat/ReachedPositionController.h"
#include "combat/Shield.h"
#include "combat/SimpleHull.h"
#include "level/EnemyManager.h"
#include "level/EnemyNode.h"
#include "level/LevelFixture.h"
#include "level/RegularMode.h"
#include "level/SimpleEnemyWave.h"
#include "level/WavePopulator.h"
#include "platform/core/TypeInfo.h"
#include "platform/render/ShapeRenderer.h"
#include "weapons/Weapon.h"

namespace deckstar::test {
namespace {

using D = LevelManager::LevelDifficulty;
using L = LevelManager::LevelLength;

// Loads the level scene with its wave runner switched off, so tests can read the templates in
// place or fly a single sub-wave undisturbed.
class EnemyContentTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        RegularMode::Instance()->On = true;
        LevelManager::Instance()->CurrentMission = MakeMission(D::Easy, L::Short, 100);
        Load("GameScene");
        runner = EnemyManager::Instance();
        ASSERT_NE(runner, nullptr);
        // A disabled runner still hands out its list of wave templates, which two of the tests
        // walk through.
        runner->SetEnabled(false);  // no generated wave interferes
    }
    // Belongs to the loaded scene.
    EnemyManager* runner = nullptr;
};

TEST_F(EnemyContentTest, EnemyKindsSpanTheDifficultiesWithHullsInactiveShieldsAndTheirOwnLooks) {
    auto* populator = FindObjectOfType<WavePopulator>();
    ASSERT_NE(populator, nullptr);
    ASSERT_GE(populator->AvailableEnemies.size(), 5u);
    std::set<int32_t> difficulties;
    std::set<std::string> looks;
    for (const TemplateRef& kind : populator->AvailableEnemies) {
        SCOPED_TRACE(kind.Path());
        // The template itself is inspected, not a copy placed in the scene.
        const GameObject* root = kind.Get();
        ASSERT_NE(root, nullptr);
        auto* enemy = root->GetComponent<Enemy1>();
        ASSERT_NE(enemy, nullptr);
        difficulties.insert(enemy->Difficulty);
        GameObject* visual = enemy->Visual.Get();
        ASSERT_NE(visual, nullptr) << "the model the hook movement turns";
        EXPECT_TRUE(visual->GetTransform().IsChildOf(root->GetTransform()));
        // True includes inactive children. The shield check below needs this, since the shield
        // object is expected to be switched off in the template.
        EXPECT_NE(root->GetComponentInChildren<SimpleHull>(true), nullptr);
        Shield* shield = root->GetComponentInChildren<Shield>(true);
        ASSERT_NE(shield, nullptr);
        EXPECT_FALSE(shield->GetGameObject()->ActiveSelf());
        auto* control = root->GetComponent<ReachedPositionController>();
        ASSERT_NE(control, nullptr);
        // The controller must point at the enemy on its own root, not at one of another kind.
        EXPECT_EQ(control->Enemy.Get(), enemy);
        auto* model = visual->GetComponent<ShapeRenderer>();
        ASSERT_NE(model, nullptr);
        // Point count and tint form the key of a look. Two kinds sharing both collapse into one
        // set entry, and the size comparison after the loop then fails.
        looks.insert(std::to_string(model->Points.size()) + "/" + std::to_string(model->Tint.r) + "/" +
                     std::to_string(model->Tint.g) + "/" + std::to_string(model->Tint.b));
    }
    // The set is sorted, so its first and last entries are the lowest and highest difficulty.
    EXPECT_EQ(*difficulties.begin(), 1);
    EXPECT_EQ(*difficulties.rbegin(), 9);
    EXPECT_EQ(looks.size(), populator->AvailableEnemies.size());
}

// Every formation and movement kind is flown, and each hook template leaves its enemies a
// straight run: the spawn point lies at least Radius sideways beyond every place it fills.
TEST_F(EnemyContentTest, WaveTemplatesUseEveryFormationAndMovementAndHooksHaveTheirRun) {
    std::set<std::string> formations, movements;
    for (const Ref<EnemyWave>& ref : runner->AvailableEnemyWaves()) {
        auto* sub = dynamic_cast<SimpleEnemyWave*>(ref.Get());
        ASSERT_NE(sub, nullptr);
        SCOPED_TRACE(sub->GetGameObject()->Name());
        EnemyPattern* pattern = sub->EndPattern.Get();
        ASSERT_NE(pattern, nullptr);
        formations.insert(pattern->GetType().Name());
        EnemyMovement* movement = sub->Movement.Get();
        // A sub-wave without a movement component counts as linear. The cast on the next line
        // gives null for it too, so it skips the hook check.
        movements.insert(movement ? movement->GetType().Name() : "LinearMovement");
        if (!dynamic_cast<HookMovement*>(movement)) continue;
        Vector3 start = sub->SpawnPoint.Get()->GetTransform().Position();
        for (float offset : {0.0f, -80.0f}) {
            // Places depend on this offset, so the check is repeated for a shifted formation. The
            // pattern belongs to the scene, which is why the offset is set back to zero after the
            // loop.
            pattern->WaveOffset = {0, 0, offset};
            for (int total = 3; total <= 6; ++total)
                for (int i = 0; i < total; ++i) {
                    Vector3 place = pattern->GetEnemyPosition(i, total);
                    // A place 120 away from the spawn point in z must be at least 120 away in x,
                    // or the hook would have no room for its turn.
                    EXPECT_GE(std::abs(place.x - start.x), std::abs(place.z - start.z)) << total << ":" << i;
                }
        }
        pattern->WaveOffset = {};
    }
    // The sets must match exactly: a kind that no template uses any more fails here, and so does a
    // new one until it is listed.
    EXPECT_EQ(formations, (std::set<std::string>{"ArcPattern", "EnemyLinePattern", "LinesPattern", "RingPattern"}));
    EXPECT_EQ(movements, (std::set<std::string>{"HookMovement", "LinearMovement"}));
}

// Every place a wave template can give lies on screen: an enemy parked out of sight is never
// shot, and its wave, and so the level, would never end.
TEST_F(EnemyContentTest, EveryFormationPlaceIsInTheVisibleArea) {
    BulletManager* area = BulletManager::Find();
    ASSERT_NE(area, nullptr);
    for (const Ref<EnemyWave>& ref : runner->AvailableEnemyWaves()) {
        auto* sub = dynamic_cast<SimpleEnemyWave*>(ref.Get());
        ASSERT_NE(sub, nullptr);
        SCOPED_TRACE(sub->GetGameObject()->Name());
        EnemyPattern* pattern = sub->EndPattern.Get();
        ASSERT_NE(pattern, nullptr);
        for (float offset : {0.0f, -80.0f}) {
            pattern->WaveOffset = {0, 0, offset};
            // Covers group sizes from 1 to 8, which makes 36 places per offset and 72 per
            // template.
            for (int total = 1; total <= 8; ++total)
                for (int i = 0; i < total; ++i)
                    EXPECT_TRUE(area->InVisualBounds(pattern->GetEnemyPosition(i, total)))
                        << "offset " << offset << ", " << i << " of " << total;
        }
        pattern->WaveOffset = {};
    }
}

TEST_F(EnemyContentTest, AHookSubWaveFliesIntoItsRingWithGunsOffUntilThere) {
    // With the ship gone, its guns cannot thin out the sub-wave, and all four enemies live to take
    // their places.
    if (PlayerShip* ship = FindObjectOfType<PlayerShip>()) Destroy(ship->GetGameObject());
    GameObject* original = Find("WaveTemplates/RegularWaves/HookRingFromLeft");
    ASSERT_NE(original, nullptr);
    // Works on a copy, so the settings below leave the scene's template as it was. They are made
    // before Activate starts the sub-wave.
    auto* sub = Instantiate(*original)->GetComponent<SimpleEnemyWave>();
    ASSERT_NE(sub, nullptr);
    sub->Enemy = TemplateRef("Enemies/Drone");
    sub->NumEnemies = 4;
    sub->AddShield = false;
    sub->Activate();
    // Stops at the first frame with one enemy out, so that its gun can be checked while it is
    // still on its way.
    ASSERT_TRUE(StepUntil([&] { return sub->NumEnemiesSpawned() == 1; }, 120));  // the clock reaches SpawnDelay
    ASSERT_EQ(sub->ActiveEnemies().size(), 1u);
    Enemy* first = sub->ActiveEnemies()[0].Get();
    // The search includes inactive objects because the gun is expected to be switched off during
    // the flight.
    Weapon* gun = first->GetComponentInChildren<Weapon>(true);
    ASSERT_NE(gun, nullptr);
    Step();
    EXPECT_FALSE(gun->GetGameObject()->ActiveSelf());
    auto allInPlace = [&] {
        // Without this, the loop would be satisfied as soon as the enemies spawned so far had
        // arrived, for instance the first one before the second appears.
        if (sub->NumEnemiesSpawned() < 4) return false;
        for (const auto& e : sub->ActiveEnemies())
            if (!e.Get()->GetComponent<EnemyMovement>()->IsFinished()) return false;
        return true;
    };
    ASSERT_TRUE(StepUntil(allInPlace, 60 * 20));
    // Gives the guns one more frame to be switched on after the last movement has finished.
    Step();
    ASSERT_EQ(sub->ActiveEnemies().size(), 4u);
    EnemyPattern* ring = sub->EndPattern.Get();
    for (int i = 0; i < 4; ++i) {
        // Enemy i is compared with place i of 4. This relies on the active list keeping its spawn
        // order, with nobody lost on the way.
        Enemy* e = sub->ActiveEnemies()[i].Get();
        Vector3 place = ring->GetEnemyPosition(i, 4);
        // The distance to the place may be at most 0.01, which leaves room for rounding in the
        // flight.
        EXPECT_NEAR((e->GetTransform().Position() - place).Magnitude(), 0.0f, 1e-2f) << i;
        EXPECT_TRUE(e->GetComponentInChildren<Weapon>(true)->GetGameObject()->ActiveSelf()) << i;
    }
}

}  // namespace
}  // namespace deckstar::test
