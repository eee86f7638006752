/*
 * Checks the weapon templates on disk: each JSON file must load with its guns wired to loadable
 * projectiles, and the enemy turret must turn and fire in a running scene. Both tests use the
 * fixture's engine, whose clock moves only through Step.
 */
#include <filesystem>

#include "WeaponFixture.h"
#include "weapons/LaserBeam.h"
#include "weapons/LaserGun.h"
#include "weapons/PlayerTargeter.h"
#include "weapons/SimpleGun.h"

namespace deckstar::test {
namespace {

class TemplateTest : public WeaponTest {};

// Every gun and projectile template loads, and every gun names a projectile that loads.
TEST_F(TemplateTest, EveryWeaponTemplateLoads) {
    std::filesystem::path dir = std::filesystem::path(engine->Options().ContentDir) / "templates" / "weapons";
    int guns = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::string path = "weapons/" + entry.path().stem().string();
        SCOPED_TRACE(path);
        TemplateRef ref(path);
        const GameObject* prototype = ref.Get();
        // A failed load ends the whole test, so later files go unchecked.
        ASSERT_NE(prototype, nullptr) << (Log::Entries().empty() ? "" : Log::Entries().back().Text);
        for (SimpleGun* gun : prototype->GetComponentsInChildren<SimpleGun>(true)) {
            ++guns;
            ASSERT_NE(gun->Bullet.Get(), nullptr);
            EXPECT_NE(gun->Bullet.Get()->GetComponent<Bullet>(), nullptr);
        }
        if (LaserGun* laser = prototype->GetComponentInChildren<LaserGun>(true)) {
            EXPECT_TRUE(laser->Beam);
        }
    }
    // Keeps the test from passing when the loop finds few or no guns.
    EXPECT_GE(guns, 8);
}

TEST_F(TemplateTest, EnemyTurretShootsAtTheShipOnceItFacesIt) {
    Make<PlayerShip>("Ship", {0, 0, -200}, Layer("PlayerShip"));
    TemplateRef turretTemplate("weapons/EnemyTurret");
    ASSERT_NE(turretTemplate.Get(), nullptr);
    GameObject* turret = Instantiate(*turretTemplate.Get(), Vector3(0, 0, 100), Quaternion::Identity());
    ASSERT_NE(turret->GetComponent<PlayerTargeter>(), nullptr);
    // 360 frames at 1/60 s give the turret six seconds to turn from +z to the ship at -z and fire.
    Step(60 * 6);
    // Headings wrap at 180, so -179.5 and 179.5 must both pass; fabs folds them together.
    EXPECT_NEAR(std::fabs(Heading(turret->GetTransform())), 180.0f, 1.0f);
    std::vector<Bullet*> shots = Shots();
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(shots.front()->GetGameObject()->Layer(), Layer("Enemy"));
    EXPECT_LT(shots.front()->GetTransform().Position().z, 100.0f) << "flying towards the ship";
}

}  // namespace
}  // namespace deckstar::test
