/*
 * Checks how turrets turn towards their targets, when they let their guns fire and how the most
 * urgent threat is picked. Turrets stand at the origin facing +z with a gun on a child object, and
 * a turn rate in degrees per second divided by 60 gives the turn per frame. The targeters hold
 * fire in two ways: some disable the gun component, others hide the gun's whole object, so the
 * tests query different flags. Selector tests place rounds around a ship and ask the selector
 * directly, mostly without running a frame in between.
 */
#include <cmath>

#include "WeaponFixture.h"
#include "weapons/BulletTargeter.h"
#include "weapons/EnemyTargeter.h"
#include "weapons/ThreatTargeter.h"
#include "weapons/ObjectLeveller.h"
#include "weapons/PlayerTargeter.h"
#include "weapons/SimpleGun.h"
#include "weapons/SpiralVolley.h"
#include "weapons/TargetSelector.h"

namespace deckstar::test {
namespace {

// Uses the same convention as Heading: 0 is +z and positive angles turn towards +x, so AtAngle(90,
// 100) is about (100, 0, 0).
Vector3 AtAngle(float degrees, float distance) {
    float r = degrees * 3.14159265f / 180.0f;
    return {std::sin(r) * distance, 0, std::cos(r) * distance};
}

class TargetingTest : public WeaponTest {
protected:
    // A turret at the origin facing +z with its gun on a child object.
    template <class T>
    T* Turret(Transform* parent = nullptr) {
        GameObject* turret = GameObject::Create("Turret", parent);
        // The targeter is added before its gun exists, so it has to look the gun up later than at
        // its creation.
        T* targeter = turret->AddComponent<T>();
        GameObject* gunObject = GameObject::Create("Gun", &turret->GetTransform());
        gun = gunObject->AddComponent<SimpleGun>();
        gun->AimAtPlayer = false;
        // A gun that aimed by itself would disturb the headings, and the long cooldown keeps
        // repeated shots out of the scene.
        gun->FireCooldown = 1000;
        return targeter;
    }
    // Belongs to the turret built last. A test with two turrets must save the pointer before
    // building the second.
    SimpleGun* gun = nullptr;
};

TEST_F(TargetingTest, PlayerTargeterOpensFireOnlyBelowFifteenDegreesAndNeverOvershoots) {
    Make<PlayerShip>("Ship", AtAngle(20, 100), Layer("PlayerShip"));
    PlayerTargeter* turret = Turret<PlayerTargeter>();
    turret->RotateSpeed = 60;  // one degree per frame
    Step();
    EXPECT_NEAR(Heading(turret->GetTransform()), 1.0f, 1e-3f) << "turns right, towards the ship";
    EXPECT_FALSE(gun->Enabled());
    // The fifth frame begins at a heading of 4, which is 20 - 4 = 16 degrees off; the seventh
    // begins at 6, leaving 14. The angles in the messages are those before the frame's turn.
    Step(4);
    EXPECT_FALSE(gun->Enabled()) << "16 degrees off";
    Step(2);
    EXPECT_TRUE(gun->Enabled()) << "14 degrees off";
    // At one degree per frame, 60 more frames would carry the turret to 67. It must stop at 20 and
    // stay there with its gun on.
    Step(60);
    EXPECT_NEAR(Heading(turret->GetTransform()), 20.0f, 1e-2f);
    EXPECT_TRUE(gun->Enabled());
}

TEST_F(TargetingTest, GunGateIsStrictlyBelowFifteenDegrees) {
    GameObject* ship = Make<PlayerShip>("Ship", {}, Layer("PlayerShip"))->GetGameObject();
    PlayerTargeter* turret = Turret<PlayerTargeter>();
    // A turret that cannot turn keeps its heading at 0, so the ship's angle is also the aiming
    // error. The cases switch the gun on and off repeatedly, which shows that the gate follows the
    // angle in both directions and on both sides.
    turret->RotateSpeed = 0;
    struct Case {
        float Angle;
        bool On;
    } cases[] = {{15.01f, false}, {14.99f, true}, {-14.99f, true}, {-15.01f, false}, {0.0f, true}, {170, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Angle);
        ship->GetTransform().SetPosition(AtAngle(c.Angle, 100));
        Step();
        EXPECT_EQ(gun->Enabled(), c.On);
    }
}

TEST_F(TargetingTest, EnemyTargeterKeepsItsGunHiddenOutOfRange) {
    Make<PlayerShip>("Ship", {0, 0, -100}, Layer("PlayerShip"));
    Enemy* enemy = Make<Enemy>("Enemy", {0, 0, 150}, Layer("Enemy"));
    GameObject* mount = GameObject::Create("Mount");
    EnemyTargeter* turret = Turret<EnemyTargeter>(&mount->GetTransform());
    turret->RotateSpeed = 90;
    Step();
    EXPECT_FALSE(gun->GetGameObject()->ActiveSelf()) << "150 units away, range 100";
    // Now 50 units from the turret but 150 from the ship, so the range of 100 is measured from the
    // turret.
    enemy->GetTransform().SetPosition({0, 0, 50});
    Step();
    EXPECT_TRUE(gun->GetGameObject()->ActiveSelf());
    // Without an enemy the turret turns back to its rest direction with the gun hidden.
    enemy->GetTransform().SetPosition({50, 0, 0});
    // 90 degrees per second for 60 frames is just enough for the quarter turn.
    Step(60);
    EXPECT_NEAR(Heading(turret->GetTransform()), 90.0f, 1e-2f);
    Destroy(enemy->GetGameObject());
    Step(61);  // the enemy is removed at the end of the first frame
    EXPECT_NEAR(Heading(turret->GetTransform()), 0.0f, 1e-2f);
    EXPECT_FALSE(gun->GetGameObject()->ActiveSelf());
}

class SelectorTest : public TargetingTest {
protected:
    void SetUp() override {
        // The base fixture must be set up first, since the ship is created in its scene. The
        // closing step lets the selector start before a test queries it.
        TargetingTest::SetUp();
        ship = Make<PlayerShip>("Ship", {}, Layer("PlayerShip"));
        GameObject* child = GameObject::Create("Selector", &ship->GetTransform());
        selector = child->AddComponent<TargetSelector>();
        Step();
    }
    Bullet* Round(const char* name, Vector3 position, Vector3 facing, const char* layer = "Enemy") {
        Bullet* b = Make<Bullet>(name, position, Layer(layer));
        // A round's flight direction is read from its rotation, so the facing decides whether it
        // counts as heading for the ship.
        b->GetTransform().SetRotation(Quaternion::LookRotation(facing, Vector3::Up()));
        return b;
    }
    PlayerShip* ship = nullptr;
    TargetSelector* selector = nullptr;
};

TEST_F(SelectorTest, ThreatBulletFiltersLeaveOnlyRoundsHeadingForTheShip) {
    EXPECT_EQ(selector->ThreatLayer, Layer("Enemy"));
    // Each of these five fails for one reason: behind the selector, facing away, out of view,
    // wrong layer, or carrying a SpiralVolley. Apart from that reason they would qualify, so a
    // broken filter shows up as a result that is not null.
    Round("Behind", {0, 0, -10}, Vector3::Forward());
    Round("FlyingAway", {0, 0, 10}, Vector3::Forward());
    Round("OffScreen", {0, 0, 400}, Vector3::Back());
    Round("Friendly", {0, 0, 5}, Vector3::Back(), "Friendly");
    Round("Carrier", {0, 0, 6}, Vector3::Back())->GetGameObject()->AddComponent<SpiralVolley>();
    EXPECT_EQ(selector->GetHighestThreatBullet(), nullptr);
    Bullet* far = Round("Far", {30, 0, 40}, Vector3(-30, 0, -40));
    // Aimed about 27 degrees past the ship and still a threat. At 20 units it beats the round at
    // 50 that is aimed exactly, so distance decides and not accuracy.
    Bullet* near = Round("Near", {0, 0, 20}, Vector3(0.5f, 0, -1));
    (void)far;
    EXPECT_EQ(selector->GetHighestThreatBullet(), near);
}

TEST_F(SelectorTest, NearerOfThreatAndEnemyWinsWithTiesToTheEnemy) {
    Bullet* threat = Round("Threat", {0, 0, 10}, Vector3::Back());
    Enemy* enemy = Make<Enemy>("Enemy", {0, 0, 12}, Layer("Enemy"));
    EXPECT_EQ(selector->GetHighestThreat(), threat->GetGameObject());
    // (6, 0, 8) is 10 units away, the same as the round, and the tie goes to the enemy.
    enemy->GetTransform().SetPosition({6, 0, 8});
    EXPECT_EQ(selector->GetHighestThreat(), enemy->GetGameObject());
    Destroy(threat->GetGameObject());
    Step();
    EXPECT_EQ(selector->GetHighestThreat(), enemy->GetGameObject());
    enemy->GetTransform().SetPosition({0, 0, -20});
    EXPECT_EQ(selector->GetHighestThreat(), nullptr) << "an enemy behind the selector is no threat";
}

TEST_F(TargetingTest, LevellerKeepsItsObjectUnrotated) {
    GameObject* turret = GameObject::Create("Turret");
    GameObject* sprite = GameObject::Create("Sprite", &turret->GetTransform());
    sprite->AddComponent<ObjectLeveller>();
    // Rotation is a world value, so the sprite can match the identity only if the 70 degrees
    // inherited from the turret are undone.
    turret->GetTransform().SetRotation(Quaternion::AngleAxis(70, Vector3::Up()));
    Step();
    EXPECT_EQ(sprite->GetTransform().Rotation(), Quaternion::Identity());
}

}  // namespace
}  // namespace deckstar::test

namespace deckstar::test {
namespace {

TEST_F(SelectorTest, ThreatTargeterTurnsTowardsTheThreatAndBulletTargeterIdlesWithoutOne) {
    GameObject* mount = GameObject::Create("Mount", &ship->GetTransform());
    ThreatTargeter* threatTurret = Turret<ThreatTargeter>(&mount->GetTransform());
    // The threat turret gets a selector on its own object, in addition to the one the fixture
    // placed under the ship.
    threatTurret->GetGameObject()->AddComponent<TargetSelector>();
    // 600 degrees per second are 10 per frame, so the turn of 30 degrees takes three frames and
    // fits well within the ten stepped below.
    threatTurret->RotateSpeed = 600;
    SimpleGun* threatGun = gun;
    BulletTargeter* bulletTurret = Turret<BulletTargeter>();
    bulletTurret->RotateSpeed = 600;
    SimpleGun* bulletGun = gun;
    Step();
    EXPECT_FALSE(bulletGun->Enabled()) << "no enemy projectile in view";
    EXPECT_NEAR(Heading(bulletTurret->GetTransform()), 0.0f, 1e-3f);
    EXPECT_FALSE(threatGun->GetGameObject()->ActiveSelf());
    // The facing is the reversed unit vector of the position, so the round heads straight back to
    // the origin, where the ship and both turrets are.
    Round("Incoming", AtAngle(30, 50), -AtAngle(30, 1));
    Step(10);
    EXPECT_NEAR(Heading(threatTurret->GetTransform()), 30.0f, 1e-2f);
    EXPECT_TRUE(threatGun->GetGameObject()->ActiveSelf());
    EXPECT_NEAR(Heading(bulletTurret->GetTransform()), 30.0f, 1e-2f);
    EXPECT_TRUE(bulletGun->Enabled());
}

}  // namespace
}  // namespace deckstar::test
