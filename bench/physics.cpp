// Physics cost per frame: N small moving spheres and boxes on two layers at constant density
// (broadphase, narrowphase and contact reports), and batches of ray casts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/util/Log.h"
#include "platform/util/Random.h"

using namespace deckstar;

namespace {

// Every collider is on one of these two layers, and the constructor turns off contacts within each
// layer, so contacts can only form between a Friendly and an Enemy object.
constexpr int Friendly = 8;
constexpr int Enemy = 9;
constexpr float Density = 0.1f;  // colliders per square unit of the play plane
constexpr float FrameTime = 1.0f / 60.0f;

// Counts reports so the handler call is part of the measured work.
class ContactCounter : public Component {
public:
    // Static, so one total serves every object and outlives a benchmark run; a run must zero it
    // before it starts counting.
    static inline std::size_t Count = 0;
    void OnCollisionEnter(const Collision&) override { ++Count; }
};

// A square field of colliders drifting at game speeds, wrapping at the edges.
struct Field {
    std::unique_ptr<Engine> engine;
    // The movers hold the transforms, as a moving component does (its object is not read).
    std::vector<Transform*> transforms;
    // Runs parallel to objects: entry i is the velocity of objects[i], so both must grow together.
    std::vector<Vector3> velocities;
    float half = 0.0f;

    explicit Field(int n) {
        Log::SetEcho(false);
        Random::Seed(1234);
        EngineOptions options;
        options.FixedDeltaTime = FrameTime;
        engine = std::make_unique<Engine>(options);
        PhysicsWorld& world = engine->Physics();
        world.SetLayerCollision(Friendly, Friendly, false);
        world.SetLayerCollision(Enemy, Enemy, false);
        half = 0.5f * std::sqrt(static_cast<float>(n) / Density);
        transforms.reserve(n);
        for (int i = 0; i < n; ++i) {
            GameObject* go = GameObject::Create("C");
            go->SetLayer(i % 2 ? Friendly : Enemy);
            go->GetTransform().SetPosition({Random::Range(-half, half), 0, Random::Range(-half, half)});
            if (i % 2) {
                go->AddComponent<SphereCollider>()->Radius = Random::Range(0.15f, 0.5f);
            } else {
                go->GetTransform().SetRotation(Quaternion::Euler(0, Random::Range(0.0f, 360.0f), 0));
                go->AddComponent<BoxCollider>()->Size = {Random::Range(0.3f, 1.0f), 0.5f, Random::Range(0.3f, 1.0f)};
            }
            go->AddComponent<ContactCounter>();
            transforms.push_back(&go->GetTransform());
            Vector2 v = Random::InsideUnitCircle() * 4.0f;  // up to 4 units per second
            velocities.push_back({v.x, 0, v.y});
        }
    }

    void Move() {
        for (std::size_t i = 0; i < transforms.size(); ++i) {
            Transform& t = *transforms[i];
            Vector3 p = t.Position() + velocities[i] * FrameTime;
            if (p.x > half) p.x -= 2 * half;
            if (p.x < -half) p.x += 2 * half;
            if (p.z > half) p.z -= 2 * half;
            if (p.z < -half) p.z += 2 * half;
            t.SetPosition(p);
        }
    }
};

void BM_ContactsPerFrame(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    PhysicsWorld& world = field.engine->Physics();
    // The starting overlaps all begin in this untimed pass; zeroing the count after it leaves only
    // contacts begun in measured frames.
    world.DetectContacts();
    ContactCounter::Count = 0;
    std::size_t candidates = 0, overlapping = 0;
    for (auto _ : state) {
        state.PauseTiming();
        field.Move();
        state.ResumeTiming();
        world.DetectContacts();
        candidates += world.LastStats().CandidatePairs;
        overlapping += world.LastStats().OverlappingPairs;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["colliders"] = static_cast<double>(state.range(0));
    // Both objects of a contact carry a counter, so each begin is counted twice. A count of 60
    // over 10 frames gives 3 begins per frame.
    state.counters["begins/frame"] = static_cast<double>(ContactCounter::Count) / 2.0 / frames;
    state.counters["candidates/frame"] = static_cast<double>(candidates) / frames;
    state.counters["overlapping/frame"] = static_cast<double>(overlapping) / frames;
}
BENCHMARK(BM_ContactsPerFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The rebuild alone (volumes from transforms, grid build), without the pair search and reports.
void BM_RebuildPerFrame(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    PhysicsWorld& world = field.engine->Physics();
    // The first build happens here, so the loop times repeated rebuilds only.
    world.DetectContacts();
    for (auto _ : state) {
        state.PauseTiming();
        field.Move();
        state.ResumeTiming();
        world.SyncTransforms();
    }
}
BENCHMARK(BM_RebuildPerFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// 1,000 casts per frame from random points in random directions of the plane.
void BM_RaycastsPerFrame(benchmark::State& state) {
    Field field(10000);
    PhysicsWorld& world = field.engine->Physics();
    // The field is about 316 units wide with a diagonal near 447, so 20 is a short local ray and
    // 1000 reaches past the edge from any origin.
    const float maxDistance = static_cast<float>(state.range(0));
    const bool all = state.range(1) != 0;
    std::vector<Vector3> origins, directions;
    for (int i = 0; i < 1000; ++i) {
        origins.push_back({Random::Range(-field.half, field.half), 0, Random::Range(-field.half, field.half)});
        Vector2 d = Random::InsideUnitCircle();
        directions.push_back({d.x, 0, d.y});
    }
    // Nothing moves after this pass, so each iteration casts the same 1,000 rays at the same
    // volumes and hits/frame is the result of one batch.
    field.Move();
    world.DetectContacts();
    std::size_t hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            if (all) {
                // Adds every hit on the ray, while the single cast below adds at most one, so the
                // two modes' hit counts are not comparable.
                hits += world.RaycastAll(origins[i], directions[i], maxDistance).size();
            } else {
                RaycastHit hit;
                hits += world.Raycast(origins[i], directions[i], hit, maxDistance) ? 1 : 0;
            }
        }
    }
    state.counters["hits/frame"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastsPerFrame)
    ->ArgNames({"maxDistance", "all"})
    ->Args({20, 0})
    ->Args({1000, 0})
    ->Args({20, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
