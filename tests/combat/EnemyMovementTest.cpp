// The enemies' flights: the hook path's run, corner, curve and end with the model turning along
// it, the linear mover's removal outside the scene at 90 % of its travel time, and the weapons
// held off until the enemy is in its place.
#include <cmath>
#include <string>
#include <vector>

#include "combat/BulletManager.h"
#include "combat/Enemy1.h"
#include "combat/HookMovement.h"
#include "combat/LinearMovement.h"
#include "combat/ReachedPositionController.h"
#include "level/LevelFixture.h"
#include "platform/physics/BoxCollider.h"
#include "weapons/Weapon.h"

namespace deckstar::test {
namespace {

class EnemyMovementTest : public LevelTest {
protected:
    // An enemy with a model child and a gun child.
    Enemy1* MakeEnemy(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        auto* enemy = go->AddComponent<Enemy1>();
        enemy->Visual = Ref<GameObject>(GameObject::Create("Visual", &go->GetTransform()));
        GameObject::Create("Gun", &go->GetTransform())->AddComponent<Weapon>();
        return enemy;
    }
    template <class M>
    M* Fly(Enemy* enemy, Vector3 start, Vector3 finish, float travelTime = 5.0f) {
        M* movement = enemy->GetGameObject()->template AddComponent<M>();
        movement->TravelTime = travelTime;
        movement->SetTarget(&enemy->GetTransform());
        movement->Activate(start, finish);
        return movement;
    }
    // Where the model's nose (its -z) points in the level's plane.
    static Vector3 Nose(Enemy* enemy) {
        return enemy->Visual.Get()->GetTransform().Rotation() * Vector3(0, 0, -1);
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
};

struct HookCase {
    const char* name;
    Vector3 start, finish;
    Vector3 corner, center;  // where the run turns into the curve, and the curve's centre
    float radius;
};

TEST_F(EnemyMovementTest, HookRunsToTheCornerThenCurvesIntoThePlaceFacingItsWay) {
    const std::vector<HookCase> cases = {
        {"right and down", {-100, 0, 100}, {0, 0, 50}, {-50, 0, 100}, {-50, 0, 50}, 50},
        {"left and up", {100, 0, 0}, {0, 0, 60}, {60, 0, 0}, {60, 0, 60}, 60},
    };
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy1* enemy = MakeEnemy(c.name);
        auto* hook = Fly<HookMovement>(enemy, c.start, c.finish);
        Transform& t = enemy->GetTransform();
        EXPECT_EQ(t.Position(), c.start);
        const float h = c.finish.x > c.start.x ? 1.0f : -1.0f;
        const float step = Distance(c.start, c.finish) / 5.0f / 60.0f;
        int flatFrames = 0, curveFrames = 0;
        bool turned = false;
        Vector3 last = t.Position();
        Vector3 lastNose(h, 0, 0);
        while (!hook->IsFinished() && flatFrames + curveFrames < 60 * 20) {
            HookMovement::TravelState before = hook->CurrentState();
            Step();
            Vector3 p = t.Position();
            if (before == HookMovement::TravelState::Flat) {
                ++flatFrames;
                EXPECT_FLOAT_EQ(p.z, c.start.z);
                EXPECT_NEAR((p.x - last.x) * h, step, 1e-3f);
                EXPECT_NEAR(Nose(enemy).x, h, 1e-5f);
                if (hook->CurrentState() == HookMovement::TravelState::Curve) {
                    // The corner: the frame that crosses it still moves, by less than a step past it.
                    turned = true;
                    EXPECT_GT((p.x - c.corner.x) * h, 0.0f);
                    EXPECT_LE((p.x - c.corner.x) * h, step + 1e-3f);
                } else {
                    EXPECT_LE((p.x - c.corner.x) * h, 0.0f);
                }
            } else {
                ++curveFrames;
                EXPECT_TRUE(turned);
                EXPECT_NEAR(Distance(p, c.center), c.radius, 1e-2f);
                // The model turns from sideways to facing the player (-z); flying down into
                // its place it faces along its path all the way.
                Vector3 nose = Nose(enemy);
                EXPECT_LE(nose.z, lastNose.z + 1e-5f);
                EXPECT_GE(nose.x * h, -1e-5f);
                Vector3 way = (p - last).Normalized();
                if (c.finish.z < c.start.z && hook->CurrentState() != HookMovement::TravelState::Finished) {
                    EXPECT_GT(Vector3::Dot(nose, way), 0.995f) << curveFrames;
                }
                lastNose = nose;
            }
            last = p;
        }
        ASSERT_TRUE(hook->IsFinished());
        // The run ends Radius before the finish's x, the quarter circle exactly at the finish.
        const float run = std::abs(c.corner.x - c.start.x);
        const float arc = c.radius * 1.5707964f;
        EXPECT_NEAR(flatFrames, run / step, 1.5);
        EXPECT_NEAR(curveFrames, arc / step, 1.5);
        EXPECT_NEAR(Distance(t.Position(), c.finish), 0.0f, 1e-3f);
        EXPECT_NEAR(Nose(enemy).z, -1.0f, 1e-5f);  // arrived, yaw 0
        Step(30);
        EXPECT_NEAR(Distance(t.Position(), c.finish), 0.0f, 1e-3f);
    }
}

TEST_F(EnemyMovementTest, HookWithoutCurveOrSpeedIsInItsPlaceAtOnce) {
    Enemy1* level = MakeEnemy("SameHeight");
    EXPECT_TRUE(Fly<HookMovement>(level, {-100, 0, 80}, {20, 0, 80})->IsFinished());
    EXPECT_EQ(level->GetTransform().Position(), Vector3(20, 0, 80));
    Enemy1* instant = MakeEnemy("NoTime");
    EXPECT_TRUE(Fly<HookMovement>(instant, {-100, 0, 100}, {0, 0, 50}, 0.0f)->IsFinished());
    Step(5);
    EXPECT_EQ(instant->GetTransform().Position(), Vector3(0, 0, 50));
    EXPECT_EQ(level->GetTransform().Position(), Vector3(20, 0, 80));
}

TEST_F(EnemyMovementTest, HookSpeedFactorStretchesTheFlight) {
    Enemy1* slow = MakeEnemy("Slow");
    slow->Speed = 0.5f;
    Enemy1* normal = MakeEnemy("Normal");
    auto* slowHook = Fly<HookMovement>(slow, {-100, 0, 100}, {0, 0, 50});
    auto* normalHook = Fly<HookMovement>(normal, {-100, 0, 100}, {0, 0, 50});
    int normalFrames = 0, slowFrames = 0;
    for (int i = 1; i <= 60 * 30 && !slowHook->IsFinished(); ++i) {
        Step();
        if (!normalFrames && normalHook->IsFinished()) normalFrames = i;
        if (slowHook->IsFinished()) slowFrames = i;
    }
    ASSERT_GT(normalFrames, 0);
    EXPECT_NEAR(slowFrames, 2 * normalFrames, 2);
}

// The level's scene bounds: 1000 across and 1400 up the screen, around the origin.
class LinearRemovalTest : public EnemyMovementTest {
protected:
    void SetUp() override {
        EnemyMovementTest::SetUp();
        GameObject* bounds = GameObject::Create("SceneBounds");
        auto* box = bounds->AddComponent<BoxCollider>();
        box->Size = {1000, 200, 1400};
        box->IsTrigger = true;
        GameObject::Create("Projectiles")->AddComponent<BulletManager>()->SceneBounds = Ref<Collider>(box);
        Step();
    }
};

TEST_F(LinearRemovalTest, AMoverOutsideTheSceneIsRemovedAt90PercentOfItsTravelTime) {
    Enemy1* leaving = MakeEnemy("Leaving");
    Enemy1* staying = MakeEnemy("Staying");
    int finished = 0;
    leaving->OnFinished.Add([&](Enemy*) { ++finished; });
    Fly<LinearMovement>(leaving, {0, 0, 0}, {0, 0, 900});  // past the top edge at 700
    Fly<LinearMovement>(staying, {0, 0, 0}, {0, 0, 600});
    Ref<GameObject> leavingObject(leaving->GetGameObject());
    StepSeconds(4.45);
    ASSERT_TRUE(leavingObject.Get());
    EXPECT_GT(leaving->GetTransform().Position().z, 700.0f);  // already outside, not yet removed
    EXPECT_FALSE(leavingObject.Get()->IsDestroyRequested());
    StepSeconds(0.1);
    EXPECT_EQ(leavingObject.Get(), nullptr);
    EXPECT_EQ(finished, 1);
    StepSeconds(5);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(staying->GetGameObject()->IsDestroyRequested());
    EXPECT_NEAR(staying->GetTransform().Position().z, 600.0f, 1e-3f);
}

TEST_F(EnemyMovementTest, WeaponsStayOffUntilTheEnemyIsInItsPlace) {
    Enemy1* hooked = MakeEnemy("Hooked");
    auto* control = hooked->GetGameObject()->AddComponent<ReachedPositionController>();
    control->Enemy = Ref<Enemy>(hooked);
    auto* hook = Fly<HookMovement>(hooked, {-100, 0, 100}, {0, 0, 50});
    GameObject* gun = hooked->GetTransform().Find("Gun")->GetGameObject();
    Step();
    EXPECT_FALSE(gun->ActiveSelf());
    ASSERT_TRUE(StepUntil([&] { return hook->IsFinished(); }, 60 * 20));
    Step();
    EXPECT_TRUE(gun->ActiveSelf());
    EXPECT_FALSE(control->Enabled());

    // A linear mover counts as there from the start: the weapons are on after the first frame.
    Enemy1* linear = MakeEnemy("Linear");
    auto* linearControl = linear->GetGameObject()->AddComponent<ReachedPositionController>();
    linearControl->Enemy = Ref<Enemy>(linear);
    Fly<LinearMovement>(linear, {0, 0, 0}, {0, 0, 100});
    Step();
    EXPECT_TRUE(linear->GetTransform().Find("Gun")->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(linearControl->Enabled());

    // Without a movement the weapons wait.
    Enemy1* idle = MakeEnemy("Idle");
    idle->GetGameObject()->AddComponent<ReachedPositionController>()->Enemy = Ref<Enemy>(idle);
    Step(10);
    GameObject* idleGun = idle->GetTransform().Find("Gun")->GetGameObject();
    EXPECT_FALSE(idleGun->ActiveSelf());

    // A movement given later is found, and one that is removed is not asked again: a mover that
    // has not arrived, replaced by one that counts as there, lets the weapons on.
    HookMovement* late = Fly<HookMovement>(idle, {-100, 0, 100}, {0, 0, 50});
    Step();
    EXPECT_FALSE(idleGun->ActiveSelf());
    idle->GetGameObject()->RemoveComponent(late);
    Step();
    EXPECT_FALSE(idleGun->ActiveSelf());
    Fly<LinearMovement>(idle, {0, 0, 0}, {0, 0, 100});
    Step();
    EXPECT_TRUE(idleGun->ActiveSelf());
}

}  // namespace
}  // namespace deckstar::test
