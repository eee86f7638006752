/*
 * Checks the damage, repair and projectile rules of the level scene by handing units and bullets
 * straight to its resolvers, without waiting for real collisions. SetUp loads the scene and looks
 * up its resolvers and projectile area; the helpers then build a target and a shot, and the
 * assertions read what the hit left behind. Frame steps matter throughout: making a unit or a
 * bullet runs a frame, while destruction stays a request until a later step, so the order of
 * making, hitting and reading decides what a test proves. The last test makes no hits itself and
 * lets the level play to its end.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "combat/BulletManager.h"
#include "combat/EnemyDamageResolver.h"
#include "combat/Enemy.h"
#include "combat/Hull.h"
#include "combat/PlayerDamageResolver.h"
#include "combat/PlayerShip.h"
#include "combat/SimpleHull.h"
#include "combat/SimpleShield.h"
#include "level/DebugManager.h"
#include "level/EnemyManager.h"
#include "level/RegularMode.h"
#include "level/LevelFixture.h"
#include "platform/core/Resources.h"
#include "weapons/Bullet.h"
#include "weapons/HomingBullet.h"
#include "weapons/ImpactEffect.h"
#include "weapons/VisibleArea.h"

namespace deckstar::test {
namespace {

using D = LevelManager::LevelDifficulty;
using L = LevelManager::LevelLength;

// The shipped level scene, stopped before its first wave, with its own damage rules and
// projectile area; units and projectiles made here are hit by calling the rules directly.
class DamageRulesTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        RegularMode::Instance()->On = true;
        LevelManager::Instance()->LoadGameLevel(MakeMission(D::Easy, L::Short, 100));
        // The scene is looked at after two frames, which gives the load time to take effect. A
        // fatal assertion in SetUp also keeps the test body from running, so the tests can use the
        // three pointers below unchecked.
        Step(2);
        ASSERT_EQ(SceneManager::ActiveSceneName(), "GameScene") << LastError();
        rules = FindObjectOfType<PlayerDamageResolver>();
        bulletRules = FindObjectOfType<EnemyDamageResolver>();
        area = FindObjectOfType<BulletManager>();
        ASSERT_TRUE(rules && bulletRules && area);
    }

    // A unit with a hull child and, when shieldPower > 0, an up shield child.
    template <class U = Unit>
    U* MakeUnit(const std::string& name, int32_t durability, int32_t shieldPower) {
        // The unit sits at z 200, MakeBullet's default is z 190, and Hit reports a contact at z
        // 195 between them.
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition({0, 0, 200});
        U* unit = go->AddComponent<U>();
        GameObject* hullObject = GameObject::Create("Hull");
        hullObject->GetTransform().SetParent(&go->GetTransform());
        auto* hull = hullObject->AddComponent<SimpleHull>();
        // Durability is set before the first frame runs, and the tests then count down from it: 10
        // becomes 7 after a hit of 3.
        hull->Durability = durability;
        hull->DestroyEffect = TemplateRef("weapons/Explosion");
        // With shieldPower 0 there is no shield child at all, so ShieldOf has nothing to find and
        // callers must not dereference its result.
        if (shieldPower > 0) {
            GameObject* shieldObject = GameObject::Create("Shield");
            shieldObject->GetTransform().SetParent(&go->GetTransform());
            shieldObject->AddComponent<SimpleShield>()->MaxPower = shieldPower;
        }
        Step();
        return unit;
    }
    // Each call runs one frame. A test that needs several hits within one frame must make all its
    // bullets first and then call Hit on them, since a Step in between would remove a unit already
    // marked for destruction.
    template <class B = Bullet>
    B* MakeBullet(int32_t power, bool impactEffect = false, Vector3 position = {0, 0, 190}) {
        GameObject* go = GameObject::Create("Shot");
        go->GetTransform().SetPosition(position);
        B* bullet = go->AddComponent<B>();
        bullet->Power = power;
        if (impactEffect) bullet->ImpactEffect = TemplateRef("weapons/Explosion");
        Step();
        return bullet;
    }
    static Hull* HullOf(Unit* u) { return u->GetComponentInChildren<Hull>(); }
    // Passing true includes inactive objects, so a shield is found even while its object is
    // switched off.
    static SimpleShield* ShieldOf(Unit* u) { return u->GetComponentInChildren<SimpleShield>(true); }
    // Explosions the rules placed under the projectile area.
    std::vector<GameObject*> Explosions() const {
        // Looks at direct children of the area and keeps their order, which the projectile test
        // relies on when it tells the first effect from the second.
        std::vector<GameObject*> out;
        for (Transform* child : area->GetTransform().Children())
            if (child->GetGameObject()->GetComponent<ImpactEffect>()) out.push_back(child->GetGameObject());
        return out;
    }
    // Calls the rule directly, so the same bullet can hit more than once, and the contact is fixed
    // wherever the bullet really is.
    void Hit(Bullet* b, Unit* u) { rules->ResolveBulletDamage(*b, *u, ImpactPoint{{0, 0, 195}, {0, 0, -1}}); }
    int Count(const std::string& report) {
        int n = 0;
        // The comparison adds 1 for a report with exactly this name and 0 otherwise.
        for (const auto& r : LevelManager::Instance()->Reports()) n += r.Name == report;
        return n;
    }

    // Belongs to the scene, as do the next two. Whatever the type's name suggests, it resolves
    // bullet hits and repairs on enemies and plain units as well as on the player.
    PlayerDamageResolver* rules = nullptr;
    // Resolves one projectile hitting another.
    EnemyDamageResolver* bulletRules = nullptr;
    // Parent of the effects that Explosions counts, and the source of the screen and player
    // bounds.
    BulletManager* area = nullptr;
};

// Hits in sequence on one unit (hull 10): shield power, hull points and whether it is destroyed
// after each hit.
struct HitCase {
    const char* name;
    // Starting shield power; 0 builds a unit without a shield, and shieldAfter is then not
    // checked.
    int32_t shield;
    // The two lists below need one entry per hit, because they are read with the same index.
    std::vector<int32_t> hits;
    std::vector<int32_t> shieldAfter;
    std::vector<int32_t> hullAfter;
    bool destroyed;
};

// A shield of 2 hit by 10 drops to 0 and the remaining 8 are lost, so the hull stays at 10 until
// the next hit of 3 makes it 7. Hull points stop at 0: a hit of 25 on 10 leaves 0, not -15.
TEST_F(DamageRulesTest, ShieldThenHullInOrderAndABreakingHitIsAbsorbedWhole) {
    const std::vector<HitCase> cases = {
        {"shield holds", 5, {2, 2}, {3, 1}, {10, 10}, false},
        {"breaking hit absorbed whole, next hit reaches the hull", 2, {10, 3}, {0, 0}, {10, 7}, false},
        {"no shield", 0, {4, 6}, {0, 0}, {6, 0}, true},
        {"down shield lets a lethal hit through", 1, {1, 25}, {0, 0}, {10, 0}, true},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* unit = MakeUnit(c.name, 10, c.shield);
        GameObject* object = unit->GetGameObject();
        for (size_t i = 0; i < c.hits.size(); ++i) {
            // MakeBullet steps a frame before the hit lands, so a lethal hit has to be the last of
            // its case; after it the unit is still readable because no further frame has run.
            Hit(MakeBullet(c.hits[i]), unit);
            if (c.shield > 0) { EXPECT_EQ(ShieldOf(unit)->Power(), c.shieldAfter[i]) << i; }
            EXPECT_EQ(HullOf(unit)->CurrentDurability(), c.hullAfter[i]) << i;
        }
        EXPECT_EQ(object->IsDestroyRequested(), c.destroyed);
        if (c.shield > 0) { EXPECT_EQ(ShieldOf(unit)->IsUp(), c.shieldAfter.back() > 0); }
        // Lets a requested destruction happen before the next case builds its unit.
        Step();
    }
}

TEST_F(DamageRulesTest, ImpactEffectReplacesTheBulletAndAHullessUnitIsDestroyedWithAWarning) {
    Unit* unit = MakeUnit("Bare", 10, 0);
    // The bullet is placed away from the contact that Hit reports, so finding the explosion at x
    // 5, z 150 proves that it takes the bullet's position and not the contact point.
    Bullet* shot = MakeBullet(1, true, {5, 0, 150});
    Hit(shot, unit);
    EXPECT_TRUE(shot->GetGameObject()->IsDestroyRequested());
    ASSERT_EQ(Explosions().size(), 1u);
    EXPECT_EQ(Explosions()[0]->GetTransform().Position().x, 5.0f);
    EXPECT_EQ(Explosions()[0]->GetTransform().Position().z, 150.0f);
    EXPECT_EQ(HullOf(unit)->CurrentDurability(), 9);

    // A bullet without an impact effect stays (it is not the rules' to remove).
    Bullet* plain = MakeBullet(1);
    Hit(plain, unit);
    EXPECT_FALSE(plain->GetGameObject()->IsDestroyRequested());

    // This unit is the one without a hull; the one named "Bare" above does have one. A hit
    // destroys it whatever the bullet's power, and the log names the object.
    GameObject* bare = GameObject::Create("NoHull");
    Unit* hulless = bare->AddComponent<Unit>();
    Step();
    Hit(MakeBullet(1), hulless);
    EXPECT_TRUE(bare->IsDestroyRequested());
    std::vector<std::string> log = LogTexts();
    EXPECT_NE(std::find(log.begin(), log.end(), "Unit missing hull: NoHull"), log.end());
}

TEST_F(DamageRulesTest, TwoLethalHitsInOneFrameKillThePlayerOnce) {
    PlayerShip* ship = FindObjectOfType<PlayerShip>();
    ASSERT_NE(ship, nullptr);
    ship->Shield()->SetPower(1);
    ship->Hull()->SetCurrentDurability(1);
    // Counted beforehand so that the check below measures the difference. The bullets carry no
    // impact effect, so the one explosion added is the ship's.
    size_t before = Explosions().size();
    Bullet* first = MakeBullet(5);
    Bullet* second = MakeBullet(5);
    Hit(first, ship);  // takes the shield down, absorbed whole
    EXPECT_EQ(ship->Hull()->CurrentDurability(), 1);
    EXPECT_EQ(Count("LevelFailed"), 0);
    // The shield is down now, so this hit takes the hull from 1 to 0. The second bullet then
    // strikes a ship that is dead but still present, and must not report the failure again.
    Hit(first, ship);
    Hit(second, ship);
    EXPECT_EQ(Count("LevelFailed"), 1);
    EXPECT_EQ(Explosions().size(), before + 1);
    EXPECT_TRUE(Find("HUD/EndScreen/Failure")->ActiveSelf());
    EXPECT_TRUE(ship->GetGameObject()->IsDestroyRequested());
    // The ship is gone after one frame; the outcome is read after a second one.
    Step();
    EXPECT_EQ(FindObjectOfType<PlayerShip>(), nullptr);
    Step();
    EXPECT_STREQ(EnemyManager::Instance()->Outcome(), "failed");
}

TEST_F(DamageRulesTest, GodModesKeepThePlayersHullInDevelopmentBuilds) {
#if DECKSTAR_DEVELOPMENT
    PlayerShip* ship = FindObjectOfType<PlayerShip>();
    ASSERT_NE(ship, nullptr);
    DebugManager* debug = GameObject::Create("Debug")->AddComponent<DebugManager>();
    // Makes sure the flags set below are on the manager that Instance returns.
    ASSERT_EQ(DebugManager::Instance(), debug);
    debug->GodMode = true;
    Hit(MakeBullet(10), ship);  // the shield still takes hits
    EXPECT_EQ(ship->Shield()->Power(), ship->Shield()->MaxPower - 10);
    // One point of shield lets the first hit of 10 bring it down, so the 500 reaches the hull,
    // which GodMode keeps full.
    ship->Shield()->SetPower(1);
    Hit(MakeBullet(10), ship);
    Hit(MakeBullet(500), ship);
    EXPECT_EQ(ship->Hull()->CurrentDurability(), ship->Hull()->Durability);
    debug->GodMode = false;
    // This mode lets the hull take damage but stops at 1, so 500 neither destroys the ship nor
    // reports a failure.
    debug->DamagedGodMode = true;
    Hit(MakeBullet(500), ship);
    EXPECT_EQ(ship->Hull()->CurrentDurability(), 1);
    EXPECT_FALSE(ship->GetGameObject()->IsDestroyRequested());
    EXPECT_EQ(Count("LevelFailed"), 0);
#else
    GTEST_SKIP() << "god modes exist only in development builds";
#endif
}

TEST_F(DamageRulesTest, EnemyKilledTwiceInAFrameFinishesOnceAndRepairSkipsTheDead) {
    Enemy* enemy = MakeUnit<Enemy>("Target", 2, 0);
    int finished = 0;
    enemy->OnFinished.Add([&](Enemy*) { ++finished; });
    // Taken before the hits and read before the Step below, while the enemy still exists.
    Hull* hull = HullOf(enemy);
    // All within one frame: the enemy is removed only at its end.
    Bullet* first = MakeBullet(2);
    Bullet* second = MakeBullet(2);
    Bullet* beam = MakeBullet(5);
    Hit(first, enemy);
    Hit(second, enemy);
    // A repair takes its amount from the bullet's power. The 5 points offered here must not bring
    // a hull at 0 back.
    rules->ResolveRepair(*beam, *enemy, ImpactPoint{});
    EXPECT_EQ(hull->CurrentDurability(), 0);
    EXPECT_EQ(Explosions().size(), 1u);
    Step();
    EXPECT_EQ(finished, 1);

    Enemy* hurt = MakeUnit<Enemy>("Hurt", 10, 0);
    Hit(MakeBullet(6), hurt);
    // The hull is at 10 - 6 = 4, so 3 points make it 7; the 30 that follow are capped at
    // Durability, 10.
    rules->ResolveRepair(*MakeBullet(3), *hurt, ImpactPoint{});
    EXPECT_EQ(HullOf(hurt)->CurrentDurability(), 7);
    rules->ResolveRepair(*MakeBullet(30), *hurt, ImpactPoint{});
    EXPECT_EQ(HullOf(hurt)->CurrentDurability(), 10);
}

TEST_F(DamageRulesTest, ProjectilesExchangePowerBeforeEitherIsDestroyed) {
    Bullet* a = MakeBullet(3, true, {10, 0, 0});
    Bullet* b = MakeBullet(3, true, {20, 0, 0});
    // Power 3 beats durability 2 on both sides. If the first were removed before striking back,
    // the second would survive.
    a->Durability = a->CurrentDurability = 2;
    b->Durability = b->CurrentDurability = 2;
    bulletRules->ResolveBulletDamage(*a, *b, ImpactPoint{{15, 0, 1}, {1, 0, 0}});
    EXPECT_TRUE(a->GetGameObject()->IsDestroyRequested());
    EXPECT_TRUE(b->GetGameObject()->IsDestroyRequested());
    std::vector<GameObject*> effects = Explosions();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0]->GetTransform().Position().x, 10.0f);  // the first at its own place
    EXPECT_EQ(effects[1]->GetTransform().Position().x, 15.0f);  // the second at the contact
    EXPECT_EQ(effects[1]->GetTransform().Position().z, 1.0f);

    Bullet* strong = MakeBullet(1);
    strong->CurrentDurability = 5;
    Bullet* weak = MakeBullet(9);
    bulletRules->ResolveBulletDamage(*strong, *weak, ImpactPoint{});
    // Unlike hull points, a projectile's durability may go below zero: 5 - 9 = -4. The weak one
    // starts at 1 and loses 1.
    EXPECT_EQ(strong->CurrentDurability, -4);
    EXPECT_EQ(weak->CurrentDurability, 0);
    EXPECT_TRUE(strong->GetGameObject()->IsDestroyRequested());
    EXPECT_TRUE(weak->GetGameObject()->IsDestroyRequested());

    Bullet* shot = MakeBullet(50);
    HomingBullet* homing = MakeBullet<HomingBullet>(50);
    int32_t before = homing->CurrentDurability;
    // A shot and a homing bullet leave each other's durability alone, although either has power
    // 50.
    bulletRules->ResolveBulletDamage(*shot, *homing, ImpactPoint{});
    EXPECT_EQ(homing->CurrentDurability, before);
    EXPECT_EQ(shot->CurrentDurability, 1);
    EXPECT_FALSE(homing->GetGameObject()->IsDestroyRequested());
}

TEST_F(DamageRulesTest, ProjectilesLeavingTheSceneAreRemovedAndTheVisibleAreaIsTheScreen) {
    GameObject* gone = GameObject::Create("Gone");
    gone->GetTransform().SetParent(&area->GetTransform());
    gone->GetTransform().SetPosition({0, 0, 5000});
    GameObject* kept = GameObject::Create("Kept");
    kept->GetTransform().SetParent(&area->GetTransform());
    kept->GetTransform().SetPosition({0, 0, 100});
    // A Ref reads as null once its object is destroyed, whereas the raw pointer must not be used
    // after the Step.
    Ref<GameObject> goneRef(gone);
    Step();
    EXPECT_EQ(goneRef.Get(), nullptr);
    EXPECT_FALSE(kept->IsDestroyRequested());
    EXPECT_TRUE(area->InVisualBounds({0, 0, 0}));
    EXPECT_TRUE(area->InVisualBounds({200, 0, 300}));
    EXPECT_FALSE(area->InVisualBounds({0, 0, 560}));   // the spawn point above the screen
    EXPECT_FALSE(area->InVisualBounds({-330, 0, 0}));  // the spawn point left of it
    EXPECT_TRUE(area->InPlayerBounds({0, 0, -380}));
    EXPECT_FALSE(area->InPlayerBounds({0, 0, 0}));
    // The visible area taken once for a search answers as the area does, also without a volume.
    const Vector3 points[] = {{0, 0, 0}, {200, 0, 300}, {0, 0, 560}, {-330, 0, 0}};
    // The order matters: the volume is cleared in the second pass and not restored, and the
    // visible area is built anew in each pass to pick that up.
    for (bool withVolume : {true, false}) {
        if (!withVolume) area->VisualBounds = Ref<Collider>();
        const VisibleArea visible(*area);
        for (const Vector3& p : points) EXPECT_EQ(visible.Contains(p), area->InVisualBounds(p)) << p.x << ", " << p.z;
    }
    // Without a volume nothing is out of sight, so the spawn point rejected earlier now counts as
    // visible.
    EXPECT_TRUE(VisibleArea(*area).Contains({0, 0, 560}));

    // A moved area checks its children where they are in the world, not where they sit in it.
    area->GetTransform().SetPosition({0, 0, 5000});
    GameObject* near = GameObject::Create("Near");
    near->GetTransform().SetParent(&area->GetTransform());
    // Near is at z 100 in the world but -4900 within the area, while Kept moved along with its
    // parent to 5100. Checking local positions would remove the wrong one.
    near->GetTransform().SetPosition({0, 0, 100});
    Ref<GameObject> keptRef(kept);
    Step();
    EXPECT_EQ(keptRef.Get(), nullptr);
    EXPECT_FALSE(near->IsDestroyRequested());
}

// The shipped level flown by the ship's own guns: enemies die by its projectiles, their
// sub-waves and waves finish, and the level ends within a few minutes of game time.
TEST_F(DamageRulesTest, TheShipsGunsFinishTheLevel) {
    EnemyManager* runner = EnemyManager::Instance();
    // Waits up to 14400 frames for any outcome but "running", so a failed level ends the wait
    // early and shows up in the next check. The std::string makes the comparison one of text, not
    // of pointers.
    ASSERT_TRUE(StepUntil([&] { return std::string(runner->Outcome()) != "running"; }, 60 * 240));
    EXPECT_STREQ(runner->Outcome(), "completed");
    EXPECT_GT(Time::Now(), 20.0f) << "waves take their time to fly in";
    EXPECT_EQ(runner->CurrentWave(), runner->NumWaves());
    // Without this, the equality below would also hold for a level that spawned nobody.
    EXPECT_GT(runner->EnemiesSpawned(), 0);
    EXPECT_EQ(runner->EnemiesDestroyed(), runner->EnemiesSpawned());
    EXPECT_EQ(Count("LevelComplete"), 1);
}

}  // namespace
}  // namespace deckstar::test
