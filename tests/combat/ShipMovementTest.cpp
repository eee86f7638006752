#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/BulletManager.h"
#include "combat/DistanceComparer.h"
#include "combat/Enemy.h"
#include "combat/HorizontalDistanceComparer.h"
#include "combat/PlayerDistanceComparer.h"
#include "combat/SimplePlayerMovement.h"
#include "combat/SimplePlayerShip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/util/Log.h"
#include "weapons/Bullet.h"
#include "weapons/SpiralVolley.h"
#include "weapons/TargetFinder.h"

namespace deckstar::test {
namespace {

// A headless engine at 60 frames per second with a projectile area (visible area 600 x 800
// around the origin, player area 200 wide around z -300) and the ship at (0, 0, -300) facing +z.
// With Accelaration 60 and AngularAccelaration 60 each frame adds 1 to either speed.
class ShipMovementTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        EngineOptions options;
        options.FixedDeltaTime = 1.0 / 60.0;
        engine = std::make_unique<Engine>(options);
        GameObject* areaObject = GameObject::Create("BulletManager");
        area = areaObject->AddComponent<BulletManager>();
        area->SceneBounds = Box("SceneBounds", {0, 0, 0}, {2000, 200, 2000});
        area->VisualBounds = Box("VisualBounds", {0, 0, 0}, {600, 200, 800});
        area->PlayerBounds = Box("PlayerBounds", {0, 0, -300}, {200, 200, 100});
        GameObject* shipObject = GameObject::Create("Ship");
        shipObject->GetTransform().SetPosition({0, 0, -300});
        ship = shipObject->AddComponent<SimplePlayerShip>();
        movement = shipObject->AddComponent<SimplePlayerMovement>();
        movement->Accelaration = 60;
        movement->AngularAccelaration = 60;
        Step();
    }
    void TearDown() override { engine.reset(); }

    BoxCollider* Box(const std::string& name, Vector3 at, Vector3 size) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->Size = size;
        box->IsTrigger = true;
        return box;
    }
    template <class T>
    T* Make(const std::string& name, Vector3 position, const char* layer = "Enemy") {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        go->SetLayer(Layers::NameToLayer(layer));
        return go->AddComponent<T>();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Step();
    }
    float X() const { return ship->GetTransform().Position().x; }
    float Roll() const {
        float z = ship->GetTransform().EulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    void PlaceShip(float x) { ship->GetTransform().SetPosition({x, 0, -300}); }

    std::unique_ptr<Engine> engine;
    BulletManager* area = nullptr;
    SimplePlayerShip* ship = nullptr;
    SimplePlayerMovement* movement = nullptr;
};

TEST_F(ShipMovementTest, WithoutAVisibleEnemyTheShipReturnsToTheCentreAndStops) {
    Make<Enemy>("OffScreen", {-80, 0, 500});  // outside the visible area: does not count
    PlaceShip(60);
    Step();
    EXPECT_LT(movement->Speed(), 0) << "heads left, towards x = 0";
    EXPECT_LT(X(), 60);
    Step(180);
    EXPECT_LT(std::fabs(X()), 0.1f);
    EXPECT_EQ(movement->Speed(), 0);
    EXPECT_EQ(movement->DesiredAngle, 0);
}

TEST_F(ShipMovementTest, InLineWithinATenthStandsStillAndLevelsOut) {
    ship->GetTransform().SetEulerAngles({0, 0, 20});
    movement->SetSpeed(5);
    Make<Enemy>("Ahead", {0.05f, 0, 100});
    Make<Enemy>("Far", {30, 0, -290});  // horizontally farther, though nearer in 3D
    Step();
    EXPECT_EQ(X(), 0);
    EXPECT_EQ(movement->Speed(), 0);
    EXPECT_EQ(movement->DesiredAngle, 0);
    EXPECT_LT(Roll(), 20);
    Step(60);
    EXPECT_EQ(X(), 0);
    EXPECT_NEAR(Roll(), 0, 1e-4f);
    EXPECT_EQ(movement->RotationSpeed(), 0);
}

TEST_F(ShipMovementTest, BankAngleAimedAtFollowsTheDistanceToTheTarget) {
    // TiltAngle 30, RotationResetThreshold 5 (the defaults); right of the ship banks negative.
    struct Case {
        float EnemyX;
        float Desired;
    } cases[] = {{10, -30}, {5, -30}, {2.5f, -15}, {1, -6}, {-2.5f, 15}, {-10, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.EnemyX);
        PlaceShip(0);
        movement->Reset();
        Enemy* enemy = Make<Enemy>("Target", {c.EnemyX, 0, 100});
        Step();
        EXPECT_NEAR(movement->DesiredAngle, c.Desired, 1e-4f);
        Destroy(enemy->GetGameObject());
        Step();
    }
}

TEST_F(ShipMovementTest, ReversingBrakesWithTwiceTheAccelerationUntilTheSpeedTurns) {
    Make<Enemy>("Right", {250, 0, 100});
    movement->SetSpeed(-3);
    const float expected[] = {-1, 1, 2, 3};
    float x = X();
    for (float speed : expected) {
        Step();
        EXPECT_NEAR(movement->Speed(), speed, 1e-4f);
        EXPECT_NEAR(X(), x + speed / 60.0f, 1e-4f);
        x = X();
    }
}

TEST_F(ShipMovementTest, TheMoveStopsAtTheTargetAndNeverPassesIt) {
    for (float target : {10.0f, -10.0f}) {
        SCOPED_TRACE(target);
        PlaceShip(0);
        movement->SetSpeed(target > 0 ? 6000 : -6000);  // 100 units in one frame
        Enemy* enemy = Make<Enemy>("Target", {target, 0, 100});
        Step();
        EXPECT_EQ(X(), target);
        Step();
        EXPECT_EQ(X(), target);
        EXPECT_EQ(movement->Speed(), 0);
        Destroy(enemy->GetGameObject());
        Step();
    }
}

TEST_F(ShipMovementTest, ThePlayerAreaHoldsTheShipAndItsEdgeStopsIt) {
    Make<Enemy>("BeyondTheEdge", {250, 0, 100});  // visible, but right of the player area (x <= 100)
    movement->Accelaration = 600;
    bool stopped = false;
    for (int i = 0; i < 120 && !stopped; ++i) {
        Step();
        EXPECT_LE(X(), 100.0f);
        stopped = X() == 100.0f;
    }
    ASSERT_TRUE(stopped);
    EXPECT_EQ(movement->Speed(), 0);
    EXPECT_EQ(ship->GetTransform().Position().z, -300);
    EXPECT_LT(movement->DesiredAngle, 0) << "it still leans towards the target";
}

TEST_F(ShipMovementTest, RollSpeedGrowsPerFrameStopsAtTheAimAndLevelsOutTwiceAsFast) {
    Enemy* enemy = Make<Enemy>("Right", {250, 0, 100});
    movement->Accelaration = 0;  // bank only
    // Roll speed -1, -2, -3, -4 per frame: the roll is the running sum, held at -30.
    const float rolls[] = {-1, -3, -6, -10, -15, -21, -28, -30, -30};
    for (float roll : rolls) {
        Step();
        EXPECT_NEAR(Roll(), roll, 1e-3f);
    }
    EXPECT_EQ(movement->RotationSpeed(), 0);
    // Levelling out (aim 0, |0| < |current|): the speed grows by 2 per frame.
    enemy->GetTransform().SetPosition({0.05f, 0, 100});
    PlaceShip(0);
    const float levelling[] = {-28, -24, -18, -10, 0};
    for (float roll : levelling) {
        Step();
        EXPECT_NEAR(Roll(), roll, 1e-3f);
    }
}

TEST_F(ShipMovementTest, ResetStopsTheSlideAndNoProjectileAreaMeansNoMovement) {
    Make<Enemy>("Right", {250, 0, 100});
    Step(10);
    EXPECT_GT(movement->Speed(), 0);
    movement->Reset();
    EXPECT_EQ(movement->Speed(), 0);

    Destroy(area->GetGameObject());
    Step();
    const float x = X();
    Step(10);
    EXPECT_EQ(X(), x);
    EXPECT_EQ(movement->GetClosestToPlayer<Enemy>(), nullptr);
}

TEST_F(ShipMovementTest, FindersKeepVisibleActiveObjectsAndOrderThemByDistance) {
    EXPECT_EQ(movement->GetClosestToPlayer<Enemy>(), nullptr) << "none exists";
    EXPECT_EQ(movement->GetClosestToPlayerOnLayer<Bullet>(Layers::NameToLayer("Enemy")), nullptr);
    EXPECT_TRUE(movement->GetObjectsFromLocationOnLayer<Bullet>({0, 0, 0}, Layers::NameToLayer("Enemy")).empty());

    Make<Enemy>("Hidden", {0, 0, -250})->GetGameObject()->SetActive(false);
    Make<Enemy>("Disabled", {0, 0, -260})->SetEnabled(false);
    Make<Enemy>("OffScreen", {10, 0, -420});
    Enemy* near = Make<Enemy>("Near", {-40, 0, -240});
    Make<Enemy>("Far", {20, 0, 0});
    Step();
    EXPECT_EQ(movement->GetClosestToPlayer<Enemy>(), near);
    EXPECT_EQ(TargetFinder::ClosestToPlayer(*ship), near);
    EXPECT_EQ(movement->TargetX(*area), 20) << "the steering target is the horizontally nearest";

    const int enemy = Layers::NameToLayer("Enemy");
    Make<Bullet>("Friendly", {0, 0, -280}, "Friendly");
    Make<Bullet>("Level", {0, 0, -299.95f});  // 0.05 ahead: not ahead enough
    Make<Bullet>("Behind", {0, 0, -310});
    Make<Bullet>("Carrier", {0, 0, -290})->GetGameObject()->AddComponent<SpiralVolley>();
    Bullet* a = Make<Bullet>("A", {0, 0, -299.8f});
    Bullet* b = Make<Bullet>("B", {50, 0, -200});
    Bullet* c = Make<Bullet>("C", {-100, 0, 100});
    Step();
    EXPECT_EQ(movement->GetClosestToPlayerOnLayer<Bullet>(enemy), a);
    EXPECT_EQ(TargetFinder::ClosestToPlayerOnLayer(*ship, enemy), a);
    const std::vector<Bullet*> fromC = movement->GetObjectsFromLocationOnLayer<Bullet>({-100, 0, 90}, enemy);
    EXPECT_EQ(fromC, (std::vector<Bullet*>{c, b, a}));
}

TEST_F(ShipMovementTest, OrderingsCompareByTheirDistances) {
    Enemy* left = Make<Enemy>("Left", {-30, 0, -300});
    Enemy* up = Make<Enemy>("Up", {10, 0, 0});
    Enemy* same = Make<Enemy>("Same", {-10, 0, -300});
    // Both orderings find the ship, at (0, 0, -300), when they are made.
    const HorizontalDistanceComparer horizontal;
    EXPECT_EQ(horizontal.Compare(*up, *left), -1);
    EXPECT_EQ(horizontal.Compare(*left, *up), 1);
    EXPECT_EQ(horizontal.Compare(*up, *same), 0);
    const PlayerDistanceComparer player;
    EXPECT_EQ(player.Compare(*up, *left), 1);
    EXPECT_EQ(player.Compare(*same, *left), -1);
    EXPECT_EQ(player.Compare(*same, *same), 0);
    DistanceComparer fromOrigin;
    EXPECT_EQ(fromOrigin.Compare(*up, *same), -1);
    fromOrigin.Location = {-30, 0, -290};
    EXPECT_EQ(fromOrigin.Compare(*up, *left), 1);
}

}  // namespace
}  // namespace deckstar::test
