// Cost of the frame loop itself: N objects, each with trivial per-frame components, stepped by
// Engine::Step (Start queue, Update and LateUpdate walks, contacts with no colliders, routines,
// scheduled calls, destroy queue). "per_call" is the time of one frame divided by the number of
// Update calls it made.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/util/Log.h"

using namespace deckstar;

namespace {

// The smallest useful Update: touches its own state so the call cannot be skipped.
class Ticker : public Component {
public:
    void Update() override { ++Ticks; }
    uint64_t Ticks = 0;
};

// Has no Update: the frame loop must not pay for it.
class Passive : public Component {};

struct World {
    std::unique_ptr<Engine> engine;
    std::vector<GameObject*> objects;

    World() {
        Log::SetEcho(false);
        EngineOptions options;
        options.FixedDeltaTime = 1.0 / 60.0;
        options.Seed = 1;
        engine = std::make_unique<Engine>(options);
    }
    ~World() {
        engine.reset();
        Log::SetEcho(true);
    }
};

void Report(benchmark::State& state, int64_t callsPerFrame) {
    state.counters["calls/frame"] = static_cast<double>(callsPerFrame);
    state.counters["per_call"] = benchmark::Counter(static_cast<double>(callsPerFrame),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

// N root objects with one Ticker each.
void BM_UpdatePerComponent(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world;
    for (int i = 0; i < n; ++i) GameObject::Create("O")->AddComponent<Ticker>();
    world.engine->Step();  // Start runs once, outside the measurement
    for (auto _ : state) world.engine->Step();
    Report(state, n);
}
BENCHMARK(BM_UpdatePerComponent)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// 10,000 objects with K Tickers each and as many Passive components: only Tickers cost.
void BM_ComponentsPerObject(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    World world;
    for (int i = 0; i < 10000; ++i) {
        GameObject* go = GameObject::Create("O");
        for (int j = 0; j < k; ++j) {
            go->AddComponent<Ticker>();
            go->AddComponent<Passive>();
        }
    }
    world.engine->Step();
    for (auto _ : state) world.engine->Step();
    Report(state, 10000LL * k);
}
BENCHMARK(BM_ComponentsPerObject)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// 10,000 active Tickers plus M inactive objects with Tickers (hidden enemies, pooled
// projectiles): inactive objects should add next to nothing.
void BM_InactiveObjectsAreFree(benchmark::State& state) {
    const int inactive = static_cast<int>(state.range(0));
    World world;
    for (int i = 0; i < 10000; ++i) GameObject::Create("O")->AddComponent<Ticker>();
    GameObject* pool = GameObject::Create("Pool");
    pool->SetActive(false);
    for (int i = 0; i < inactive; ++i) GameObject::Create("P", &pool->GetTransform())->AddComponent<Ticker>();
    world.engine->Step();
    for (auto _ : state) world.engine->Step();
    Report(state, 10000);
}
BENCHMARK(BM_InactiveObjectsAreFree)->Arg(0)->Arg(90000)->Unit(benchmark::kMicrosecond);

// Churn: every frame destroys 100 objects and creates 100 new ones (their Awake, Start and
// OnDestroy included) among 10,000 ticking objects.
void BM_CreateAndDestroyPerFrame(benchmark::State& state) {
    World world;
    std::vector<GameObject*> live;
    for (int i = 0; i < 10000; ++i) {
        GameObject* go = GameObject::Create("O");
        go->AddComponent<Ticker>();
        live.push_back(go);
    }
    world.engine->Step();
    size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            Destroy(live[next]);
            GameObject* go = GameObject::Create("O");
            go->AddComponent<Ticker>();
            live[next] = go;
            next = (next + 1) % live.size();
        }
        world.engine->Step();
    }
    Report(state, 10000);
}
BENCHMARK(BM_CreateAndDestroyPerFrame)->Unit(benchmark::kMicrosecond);

// An empty frame: the fixed cost of Step with nothing to call.
void BM_EmptyFrame(benchmark::State& state) {
    World world;
    for (auto _ : state) world.engine->Step();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
