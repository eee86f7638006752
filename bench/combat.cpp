// Cost of one level frame in combat, on the game's own content: the level scene "GameScene"
// with its projectile area, damage rules and ship, enemies made from the enemy templates and
// projectiles of mixed kinds made from the projectile templates, flying among them with
// contacts on. One measured frame is Engine::Step: every component's update (projectile flight,
// homing, enemy guns, the ship's turrets, lasers casting their rays), contacts with the damage
// rules, destruction. Single thread.
//
// The field: the enemies stand in a grid of columns 100 units apart (rows 70 apart); the
// projectiles fly up (friendly kinds) and down (enemy kinds) in lanes between the columns, 8
// units either side of the middle, so they pass within contact range of the enemies and of each
// other's lanes without all hitting at once; hits still come from homing missiles, the ship's
// turrets, enemy turrets and the lasers, which stand under the columns and cast up into them.
// Between frames, outside the measurement, the field is kept steady: projectiles that left it
// come back in at the other end, and projectiles that were used up (hits, lifetime) are replaced
// by new ones of the same kind. Hulls and shields are made too strong to fail, so the enemy
// count stays put. The field is the enemy grid (2,500 by 1,400 units); past 10,000 projectiles
// it grows in both directions so that their density stays that of 10,000.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/PlayerShip.h"
#include "combat/Shield.h"
#include "combat/SimpleHull.h"
#include "level/EnemyManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TemplateRef.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/util/Log.h"
#include "platform/util/Random.h"
#include "weapons/Bullet.h"
#include "weapons/BulletArea.h"
#include "weapons/LaserGun.h"

using namespace deckstar;

namespace {

constexpr double FrameTime = 1.0 / 60.0;
constexpr int Columns = 25;
constexpr float ColumnSpacing = 100.0f;
constexpr float RowSpacing = 70.0f;
constexpr float LaneOffset = 8.0f;  // lanes either side of the middle between two columns
constexpr float ReferenceProjectiles = 10000.0f;  // fills the enemy grid; more grow the field
constexpr int Unbreakable = 1 << 29;

// The projectile templates and their share of the field; up the screen (friendly) or down (enemy).
struct Kind {
    const char* Template;
    int Weight;
    bool Down;
};
constexpr Kind Kinds[] = {
    {"weapons/PlayerBullet", 30, false},    {"weapons/HeavyPlayerBullet", 10, false},
    {"weapons/EnemyBullet", 30, true},      {"weapons/EnemyHeavyBullet", 10, true},
    {"weapons/HomingMissile", 5, false},    {"weapons/StraightMissile", 5, false},
    {"weapons/SpiralRound", 10, true},
};
constexpr const char* EnemyTemplates[] = {"Enemies/Drone", "Enemies/Raider", "Enemies/Striker", "Enemies/Lancer",
                                          "Enemies/Warden"};

const Kind& KindOf(int index) {
    int total = 0;
    for (const Kind& k : Kinds) total += k.Weight;
    int slot = index % total;
    for (const Kind& k : Kinds) {
        if (slot < k.Weight) return k;
        slot -= k.Weight;
    }
    return Kinds[0];
}

void MakeUnbreakable(GameObject& unit) {
    for (Hull* hull : unit.GetComponentsInChildren<Hull>(true)) hull->Durability = Unbreakable;
    for (Shield* shield : unit.GetComponentsInChildren<Shield>(true)) shield->MaxPower = Unbreakable;
}

// The level scene in combat: enemies, projectiles and laser guns over a field of the given size.
struct Combat {
    Engine* engine;
    Transform* parent = nullptr;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    float gridHalfWidth = 0.0f;
    std::vector<const Kind*> slotKinds;
    std::vector<Ref<Bullet>> slots;
    int enemies = 0;

    Combat(int projectiles, int enemyCount, int lasers) : engine(Shared()) {
        Random::Seed(1234);
        // Each case starts from a fresh level scene; the process-wide managers stay.
        SceneManager::LoadScene("GameScene");
        engine->Step();
        engine->Step();
        // No waves: the bench places its own enemies.
        if (EnemyManager* runner = FindObjectOfType<EnemyManager>()) runner->GetGameObject()->SetActive(false);
        if (PlayerShip* ship = FindObjectOfType<PlayerShip>()) {
            if (Hull* hull = ship->Hull()) hull->SetCurrentDurability(Unbreakable);
            if (Shield* shield = ship->Shield()) shield->SetPower(Unbreakable);
        }

        const int rows = (enemyCount + Columns - 1) / Columns;
        gridHalfWidth = 0.5f * Columns * ColumnSpacing;
        const float gridHalfHeight = 0.5f * static_cast<float>(rows) * RowSpacing;
        const float scale = std::max(1.0f, std::sqrt(static_cast<float>(projectiles) / ReferenceProjectiles));
        halfWidth = gridHalfWidth * scale;
        halfHeight = gridHalfHeight * scale;
        FitBounds();
        parent = BulletArea::Find()->BulletParent();

        for (int i = 0; i < enemyCount; ++i) {
            const GameObject* original = TemplateRef(std::string(EnemyTemplates[i % 5])).Get();
            GameObject* enemy = Instantiate(*original);
            MakeUnbreakable(*enemy);
            const float x = -gridHalfWidth + (static_cast<float>(i % Columns) + 0.5f) * ColumnSpacing;
            const float z = -gridHalfHeight + (static_cast<float>(i / Columns) + 0.5f) * RowSpacing;
            enemy->GetTransform().SetPosition({x, 0, z});
            enemy->SetActive(true);
        }
        enemies = enemyCount;
        const GameObject* laser = TemplateRef(std::string("weapons/PlayerLaser")).Get();
        for (int i = 0; i < lasers; ++i) {
            const float x = -gridHalfWidth + (static_cast<float>(i % Columns) + 0.5f) * ColumnSpacing;
            GameObject* gun = Instantiate(*laser, Vector3{x, 0, -gridHalfHeight - 40}, Quaternion::Identity());
            gun->SetActive(true);
        }
        slotKinds.resize(projectiles);
        slots.resize(projectiles);
        for (int i = 0; i < projectiles; ++i) slotKinds[i] = &KindOf(i);
        Refill();
        engine->Step();  // every new component starts outside the measurement
    }
    // One engine for the whole program: the game's process-wide managers belong to one engine.
    // It is left to the end of the process (its managers outlive the benchmark's statics).
    static Engine* Shared() {
        static Engine* shared = [] {
            Log::SetEcho(false);
            EngineOptions options;
            options.FixedDeltaTime = FrameTime;
            options.Seed = 1234;
            return new Engine(options);
        }();
        return shared;
    }

    // A point on a lane of the side's (friendly lanes left of the middle, enemy lanes right).
    Vector3 LanePoint(bool enemySide) const {
        const int lanes = static_cast<int>(2 * halfWidth / ColumnSpacing);
        const int lane = Random::Range(0, lanes);  // between column lane and lane + 1
        const float middle = -halfWidth + static_cast<float>(lane + 1) * ColumnSpacing;
        return {middle + (enemySide ? LaneOffset : -LaneOffset), 0, Random::Range(-halfHeight, halfHeight)};
    }

    // The level's scene and visible volumes cover the whole field (guns fire inside it).
    void FitBounds() {
        const Vector3 size{2 * halfWidth + 200, 200, 2 * halfHeight + 200};
        for (const char* name : {"Bounds/SceneBounds", "Bounds/VisualBounds"}) {
            for (GameObject* root : SceneManager::RootObjects()) {
                std::string path(name);
                if (root->Name() != path.substr(0, path.find('/'))) continue;
                if (Transform* t = root->GetTransform().Find(path.substr(path.find('/') + 1))) {
                    t->SetPosition({0, 0, 0});
                    if (auto* box = t->GetGameObject()->GetComponent<BoxCollider>()) box->Size = size;
                }
            }
        }
    }

    // New projectiles for the destroyed ones and the way back in for those that left.
    void Refill() {
        for (size_t i = 0; i < slots.size(); ++i) {
            Bullet* bullet = slots[i].Get();
            if (bullet && !bullet->IsDestroyRequested()) {
                Transform& t = bullet->GetTransform();
                Vector3 p = t.Position();
                bool moved = false;
                if (p.z > halfHeight) p.z -= 2 * halfHeight, moved = true;
                if (p.z < -halfHeight) p.z += 2 * halfHeight, moved = true;
                if (p.x > halfWidth) p.x -= 2 * halfWidth, moved = true;
                if (p.x < -halfWidth) p.x += 2 * halfWidth, moved = true;
                if (moved) t.SetPosition(p);
                continue;
            }
            const Kind& kind = *slotKinds[i];
            GameObject* copy = Instantiate(*TemplateRef(std::string(kind.Template)).Get(), parent);
            copy->GetTransform().SetPosition(LanePoint(kind.Down));
            copy->SetActive(true);
            Bullet* made = copy->GetComponent<Bullet>();
            made->Fire(kind.Down ? Vector3{0, 0, -1} : Vector3{0, 0, 1});
            slots[i] = made;
        }
    }

    int Alive() const {
        int alive = 0;
        for (const Ref<Bullet>& b : slots)
            if (b.Get()) ++alive;
        return alive;
    }
};

void RunFrames(benchmark::State& state, Combat& combat) {
    double alive = 0;
    for (auto _ : state) {
        state.PauseTiming();
        combat.Refill();
        state.ResumeTiming();
        combat.engine->Step();
        state.PauseTiming();
        alive += combat.Alive();
        state.ResumeTiming();
    }
    state.counters["projectiles"] = static_cast<double>(combat.slots.size());
    state.counters["alive_after_frame"] = alive / static_cast<double>(state.iterations());
    state.counters["enemies"] = combat.enemies;
    if (const PhysicsWorld* world = PhysicsWorld::Current()) {
        const PhysicsWorld::Stats& stats = world->LastStats();
        state.counters["colliders"] = static_cast<double>(stats.Colliders);
        state.counters["candidate_pairs"] = static_cast<double>(stats.CandidatePairs);
        state.counters["cell_size"] = stats.CellSize;
    }
}

// A level frame in combat: 500 enemies among 5,000 projectiles.
void BM_CombatFrame(benchmark::State& state) {
    Combat combat(5000, 500, 0);
    RunFrames(state, combat);
}
BENCHMARK(BM_CombatFrame)->Unit(benchmark::kMicrosecond);

// The reference hard frame: N projectiles of mixed kinds, 500 enemies, 20 laser guns casting rays.
void BM_HardFrame(benchmark::State& state) {
    Combat combat(static_cast<int>(state.range(0)), 500, 20);
    RunFrames(state, combat);
}
BENCHMARK(BM_HardFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
