/*
 * Checks how projectiles move, wear out, choose targets and report contacts, with the frames
 * advanced by the tests themselves. Objects are set up first and mostly get their first update
 * from the next step, so fields set before that step count as starting values. Straight rounds are
 * compared with exact positions, homing missiles with limits on turning and with the target they
 * hold. Enemies and the player's ship are real objects in the scene, so a test that runs several
 * cases has to destroy what would disturb the next one and step a frame.
 */
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "WeaponFixture.h"
#include "platform/physics/SphereCollider.h"
#include "weapons/HomingBullet.h"
#include "weapons/HomingCluster.h"
#include "weapons/SimpleBullet.h"
#include "weapons/SpiralVolley.h"

namespace deckstar::test {
namespace {

class ProjectileTest : public WeaponTest {
protected:
    // Creates the copy under the projectile area; if the template cannot be loaded, the newest log
    // text goes into the failure message.
    GameObject* FromTemplate(const char* path) {
        TemplateRef ref(path);
        EXPECT_NE(ref.Get(), nullptr) << LastError();
        return Instantiate(*ref.Get(), &area->GetTransform());
    }
    // Returns the newest log entry whatever its severity, or an empty string when nothing has been
    // logged.
    static std::string LastError() {
        std::vector<LogEntry> entries = Log::Entries();
        return entries.empty() ? std::string() : entries.back().Text;
    }
    // Matches the whole text of an entry, not a part of it.
    static bool Logged(const std::string& text) {
        for (const LogEntry& e : Log::Entries())
            if (e.Text == text) return true;
        return false;
    }
    // The missile is spawned from its own transform, so it stays at the position given here.
    HomingBullet* Missile(Vector3 position = {}) {
        HomingBullet* missile = Make<HomingBullet>("Missile", position, Layer("Friendly"));
        missile->Spawn(missile->GetTransform());
        return missile;
    }
};

TEST_F(ProjectileTest, DurabilityIsUsedUpByImpacts) {
    Bullet* bullet = Make<Bullet>("Round");
    bullet->Durability = 3;
    Step();
    ASSERT_EQ(bullet->CurrentDurability, 3);
    // Remaining durability goes 3 - 2 = 1, which leaves the bullet damaged; the next impact takes
    // the last 1 and the bullet fails.
    EXPECT_EQ(bullet->TakeImpact({2}), Bullet::ImpactStatus::Damaged);
    EXPECT_EQ(bullet->CurrentDurability, 1);
    EXPECT_EQ(bullet->TakeImpact({1}), Bullet::ImpactStatus::Failed);
    bullet->IncreaseDurability(4);
    // The full value grows to 3 + 4 = 7 while the remaining one stays at 0, so a gain does not
    // revive a spent bullet.
    EXPECT_EQ(bullet->Durability, 7);
    EXPECT_EQ(bullet->CurrentDurability, 0);
}

TEST_F(ProjectileTest, SimpleBulletFliesAlongTheDirectionItWasFiredIn) {
    SimpleBullet* bullet = Make<SimpleBullet>("Round");
    Vector3 fired = Vector3(1, 0, 1).Normalized();
    bullet->Fire(fired);
    // Changed after firing to show that the flight keeps the direction passed to Fire.
    bullet->Direction = Vector3::Back();
    Step(60);
    Vector3 p = bullet->GetTransform().Position();
    // At its default speed the round covers one unit in 60 frames, so its position equals the unit
    // vector it was fired along.
    EXPECT_NEAR(p.x, fired.x, 1e-3f);
    EXPECT_NEAR(p.z, fired.z, 1e-3f);
}

// Under the projectile area a round moves on its local values; under any other parent chain it
// moves through the parents' transforms. The world path is the same.
// Projectiles under the projectile area move in local space (its values are the world values
// there); under any other chain they move through their parents. Both must give the world path
// of a projectile without parents: a straight round and a homing missile steering to a target.
TEST_F(ProjectileTest, ProjectilesFlyTheSameWorldPathUnderAnyParent) {
    struct Frame {
        Vector3 position, euler, scale;
    };
    struct Case {
        const char* name;
        enum { Root, Area, Own } parents;
        Frame outer, inner;  // the parent's parent and the parent, for Own
    };
    const Frame still{{}, {}, Vector3::One()};
    const Frame moved{{10, 0, -5}, {0, 30, 0}, {2, 1, 3}};
    // The case without a parent has to stay first, because it records the position and rotation
    // that the others are compared with.
    const Case cases[] = {
        {"no parent", Case::Root, still, still},
        {"the projectile area", Case::Area, still, still},
        {"a moved, turned and stretched parent", Case::Own, still, moved},
        {"an unmoved parent of a moved, turned and stretched one", Case::Own, moved, still},
    };
    // From the start at (3, 0, 4) this target lies at about 58 degrees, while a missile sets out
    // at about 27, so it has to steer for the whole flight. Straight rounds take no notice of it.
    Make<Enemy>("Target", {60, 0, 40}, Layer("Enemy"));
    for (bool homing : {false, true}) {
        Vector3 rootPosition;
        Quaternion rootRotation;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(homing ? "homing missile under " : "straight round under ") + c.name);
            Transform* parent = c.parents == Case::Area ? &area->GetTransform() : nullptr;
            if (c.parents == Case::Own) {
                GameObject* outer = GameObject::Create("Outer");
                GameObject* inner = GameObject::Create("Inner", &outer->GetTransform());
                // Both frames are set as local values, so the inner one is applied within the
                // outer one.
                for (auto [object, frame] : {std::pair{outer, c.outer}, std::pair{inner, c.inner}}) {
                    object->GetTransform().SetLocalPosition(frame.position);
                    object->GetTransform().SetLocalEulerAngles(frame.euler);
                    object->GetTransform().SetLocalScale(frame.scale);
                }
                parent = &inner->GetTransform();
            }
            GameObject* round = GameObject::Create("Round", parent);
            // Placed in world space after parenting, so every case starts from the same world
            // point whatever its parents do.
            round->GetTransform().SetPosition({3, 0, 4});
            const Vector3 fired = Vector3(1, 0, 2).Normalized();
            if (homing) {
                round->GetTransform().SetRotation(Quaternion::LookRotation(fired, Vector3::Up()));
                round->AddComponent<HomingBullet>();
            } else {
                round->AddComponent<SimpleBullet>()->Fire(fired);
            }
            Step(60);
            const Vector3 p = round->GetTransform().Position();
            const Quaternion q = round->GetTransform().Rotation();
            if (!homing) {
                EXPECT_NEAR(p.x, 3 + fired.x, 1e-3f);
                EXPECT_NEAR(p.z, 4 + fired.z, 1e-3f);
            }
            if (c.parents == Case::Root) {
                rootPosition = p;
                rootRotation = q;
                // Without this check a missile that never moved would pass, since all cases would
                // agree on the starting point.
                if (homing) { EXPECT_GT(Vector3::Distance(p, {3, 0, 4}), 1.0f) << "it flew"; }
            }
            EXPECT_NEAR(p.x, rootPosition.x, 1e-3f);
            EXPECT_NEAR(p.y, rootPosition.y, 1e-3f);
            EXPECT_NEAR(p.z, rootPosition.z, 1e-3f);
            // A quaternion and its negative describe the same rotation, so the size of the dot
            // product is compared and not its sign.
            EXPECT_GT(std::fabs(Quaternion::Dot(q, rootRotation)), 1.0f - 1e-5f) << "the same heading";
            Destroy(round);
            // The step lets the destroyed round go before the next case starts.
            Step();
        }
    }
}

TEST_F(ProjectileTest, ContactsReachTheDamageRulesForUnitsAndProjectiles) {
    auto* resolver = Make<RecordingResolver>("Resolvers");
    Bullet* bullet = Make<Bullet>("Round", {0, 0, 0}, Layer("Friendly"));
    // The radii make each pair overlap: 3 + 2 = 5 is more than the 4 units from this round to the
    // hull part on one side and to the enemy round on the other. Those two are 8 apart and do not
    // touch each other.
    bullet->GetGameObject()->AddComponent<SphereCollider>()->Radius = 3;
    GameObject* enemy = GameObject::Create("Enemy");
    enemy->SetLayer(Layer("Enemy"));
    // The unit sits on the parent, which has no collider of its own, so a contact with the part
    // must be traced upwards to it.
    Unit* unit = enemy->AddComponent<Enemy>();
    GameObject* hullPart = GameObject::Create("Part", &enemy->GetTransform());
    hullPart->SetLayer(Layer("Enemy"));
    hullPart->GetTransform().SetPosition({4, 0, 0});
    hullPart->AddComponent<SphereCollider>()->Radius = 2;
    Bullet* other = Make<Bullet>("EnemyRound", {-4, 0, 0}, Layer("Enemy"));
    other->GetGameObject()->AddComponent<SphereCollider>()->Radius = 2;
    Step();
    bool unitHit = false, bulletHit = false;
    // Searches all recorded hits, so neither their order nor repeated reports matter.
    for (const RecordingResolver::Hit& hit : resolver->Hits) {
        if (hit.bullet == bullet && hit.unit == unit && !hit.repair) unitHit = true;
        if (hit.bullet == bullet && hit.other == other) bulletHit = true;
    }
    EXPECT_TRUE(unitHit) << "the unit is found on an ancestor of the touched collider";
    EXPECT_TRUE(bulletHit);
}

TEST_F(ProjectileTest, SpiralVolleyShowsItsRoundsOneByOneAsItFlies) {
    GameObject* volleyObject = FromTemplate("weapons/SpiralVolley");
    ASSERT_NE(volleyObject, nullptr);
    auto* volley = volleyObject->GetComponent<SpiralVolley>();
    volley->Speed = 60;  // one unit per frame
    volley->Fire(Vector3::Forward());
    GameObject* center = volley->Center.Get();
    ASSERT_NE(center, nullptr);
    auto visible = [&] {
        int n = 0;
        for (Transform* child : center->GetTransform().Children()) n += child->GetGameObject()->ActiveSelf() ? 1 : 0;
        return n;
    };
    // Frames are totals since firing, and at one unit per frame also the distance flown. The
    // counts place the second round's appearance after 5 and by 8 units, and the third's after 11
    // and by 14.
    struct Case {
        int Frames, Visible;
    } cases[] = {{1, 1}, {5, 1}, {8, 2}, {11, 2}, {14, 3}, {40, 3}};
    int stepped = 0;
    for (const Case& c : cases) {
        // Steps only the difference to the previous case, for example 5 - 1 = 4 frames for the
        // second.
        Step(c.Frames - stepped);
        stepped = c.Frames;
        EXPECT_EQ(visible(), c.Visible) << "after " << c.Frames << " units";
    }
    EXPECT_EQ(center->GetTransform().ChildCount(), 3);
    // Once all three rounds are shown, none may be left waiting in the list.
    EXPECT_TRUE(volley->Rounds.empty());
}

TEST_F(ProjectileTest, HomingMissileTurnsNoFasterThanItsRotateSpeed) {
    Make<Enemy>("Target", {100, 0, 0}, Layer("Enemy"));
    HomingBullet* missile = Missile();
    Step(60);
    float heading = Heading(missile->GetTransform());
    EXPECT_GT(heading, 0.0f) << "turns towards the target on its right";
    // The target is 90 degrees to the right, but one second of flight allows a turn of at most one
    // degree.
    EXPECT_LE(heading, 1.0f + 1e-3f);
    EXPECT_NEAR(missile->MoveSpeed, 2.5f, 1e-3f);
    EXPECT_TRUE(Logged("Big difference: 0 - 45")) << LastError();
}

TEST_F(ProjectileTest, HomingMissileWithoutEnemyWaitsThenChasesAndExpires) {
    HomingBullet* missile = Missile({10, 0, 10});
    GameObject* exhaust = GameObject::Create("Exhaust", &missile->GetTransform());
    missile->ExhaustEffect = Ref<GameObject>(exhaust);
    // This reference turns false when the object is destroyed, so it can still be tested after the
    // missile pointer has become invalid.
    Ref<GameObject> object(missile->GetGameObject());
    Step(30);
    EXPECT_EQ(missile->GetTransform().Position(), Vector3(10, 0, 10));
    EXPECT_FALSE(exhaust->ActiveSelf());
    Enemy* enemy = Make<Enemy>("Late", {10, 0, 200}, Layer("Enemy"));
    Step();
    EXPECT_EQ(missile->Target(), enemy);
    EXPECT_TRUE(exhaust->ActiveSelf());
    EXPECT_GT(missile->GetTransform().Position().z, 10.0f);
    // Its target gone, it drops it through the enemy's notification.
    Destroy(enemy->GetGameObject());
    Step();
    EXPECT_EQ(missile->Target(), nullptr);
    // Brings the total to 30 + 1 + 1 + 566 = 598 frames, just short of ten seconds. The four
    // frames after it pass 600, which shows that time spent waiting without a target counts
    // towards the lifetime.
    Step(60 * 10 - 34);
    EXPECT_TRUE(object);
    Step(4);
    EXPECT_FALSE(object) << "destroyed once its lifetime is over";
}

TEST_F(ProjectileTest, HomingMissileShowsAnExhaustHandedToItInFlight) {
    Enemy* enemy = Make<Enemy>("Target", {0, 0, 200}, Layer("Enemy"));
    HomingBullet* missile = Missile();
    GameObject* first = GameObject::Create("Exhaust", &missile->GetTransform());
    GameObject* second = GameObject::Create("Spare exhaust", &missile->GetTransform());
    // Both start hidden, so whichever is active later was shown by the missile.
    first->SetActive(false);
    second->SetActive(false);
    missile->ExhaustEffect = Ref<GameObject>(first);
    Step();
    ASSERT_TRUE(first->ActiveSelf());
    // Shown already, the first exhaust is left alone; the new one is shown though it was hidden.
    missile->ExhaustEffect = Ref<GameObject>(second);
    Step();
    EXPECT_TRUE(second->ActiveSelf());
    EXPECT_TRUE(first->ActiveSelf());
    Destroy(enemy->GetGameObject());
    Step(2);
    EXPECT_FALSE(second->ActiveSelf()) << "hidden without a target";
}

TEST_F(ProjectileTest, MissileTargetIsTheEnemyNearestTheShipAndTheFirstOfEquallyNearOnes) {
    Make<PlayerShip>("Ship", {}, Layer("PlayerShip"));
    // (142.130219, 0, 0) lies a hair nearer than (100, 0, 101) by its squared distance
    // (20200.998 against 20201), but both distances come out as the same float: equally near.
    const Vector3 hair{142.130219f, 0, 0};
    const Vector3 square{100, 0, 101};
    // The ship is at the origin, so an enemy's distance is the length of its position: (30, 0, 40)
    // and (-40, 0, -30) are both 50 away. Comparing squares would pick the second enemy in the
    // first equal-roots case, where the first is expected.
    struct Case {
        const char* Name;
        std::vector<Vector3> Enemies;
        int Nearest;
    } cases[] = {
        {"one", {{0, 0, 50}}, 0},
        {"equal distances", {{0, 0, 50}, {30, 0, 40}, {-40, 0, -30}}, 0},
        {"last is nearest", {{0, 0, 60}, {30, 0, 40}, {0, 0, -45}}, 2},
        {"middle is nearest", {{0, 0, 60}, {3, 0, 4}, {0, 0, -45}, {0, 0, 5}}, 1},
        {"equal roots, smaller square later", {square, hair}, 0},
        {"equal roots, larger square later", {hair, square}, 0},
        {"nearer after equal roots", {square, hair, {0, 0, 142}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<Enemy*> enemies;
        for (const Vector3& at : c.Enemies) enemies.push_back(Make<Enemy>("Enemy", at, Layer("Enemy")));
        EXPECT_EQ(HomingBullet::SelectTarget(), enemies[c.Nearest]);
        // Clears the enemies so that they cannot be chosen in the next case.
        for (Enemy* enemy : enemies) Destroy(enemy->GetGameObject());
        Step();
    }
}

TEST_F(ProjectileTest, ClusterSharesTheNearestVisibleEnemies) {
    Make<PlayerShip>("Ship", {0, 0, -100}, Layer("PlayerShip"));
    Enemy* near = Make<Enemy>("Near", {0, 0, 0}, Layer("Enemy"));
    Enemy* far = Make<Enemy>("Far", {0, 0, 100}, Layer("Enemy"));
    // Moved far to the side before the first step, so it is already out of view when targets are
    // shared out.
    Make<Enemy>("OffScreen", {0, 0, -90 + 0}, Layer("Enemy"))->GetTransform().SetPosition({900, 0, -100});
    auto* cluster = Make<HomingCluster>("Cluster");
    std::vector<HomingBullet*> missiles;
    for (int i = 0; i < 3; ++i) {
        HomingBullet* m = Missile({static_cast<float>(i) * 5, 0, -90});
        // The link is made in both directions: the missile knows its cluster and the cluster lists
        // the missile. Targets are expected in list order, the nearest enemy for the first
        // missile.
        m->SetCluster(cluster);
        cluster->Bullets.emplace_back(m);
        missiles.push_back(m);
    }
    Step();
    EXPECT_EQ(missiles[0]->Target(), near);
    EXPECT_EQ(missiles[1]->Target(), far);
    EXPECT_EQ(missiles[2]->Target(), nullptr) << "the off-screen enemy is not shared out";
    Destroy(near->GetGameObject());
    Step(2);
    // A missile that loses its target is not given another missile's, and the second one keeps its
    // own.
    EXPECT_EQ(missiles[0]->Target(), nullptr);
    EXPECT_EQ(missiles[1]->Target(), far);
}

}  // namespace
}  // namespace deckstar::test
