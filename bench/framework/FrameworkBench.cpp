// Event raise and pool take/give-back: time and heap allocations per operation.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/framework/GenericGameEventListener.h"
#include "game/framework/PoolObjectDef.h"
#include "game/framework/ScoreEvent.h"

namespace
{

// Takes the raw total, because kAvgIterations makes the library divide it by the iteration count.
// Call it straight after the timed loop: the scope keeps counting until Count() is read.
void ReportAllocations(benchmark::State& state, const AllocationScope& scope)
{
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(scope.Count()), benchmark::Counter::kAvgIterations);
}

void BM_RaiseTenListeners(benchmark::State& state)
{
    // Declared before the listeners so that it is destroyed after them, as each holds its address
    // in m_Event.
    game::ScoreEvent channel;
    std::vector<std::unique_ptr<game::GenericGameEventListener>> listeners;
    int total = 0;
    for (int i = 0; i < 10; ++i)
    {
        auto l = std::make_unique<game::GenericGameEventListener>();
        l->m_Event = &channel;
        l->EventHandler = [&total, &channel] { total += channel.Count; };
        l->Subscribe();
        listeners.push_back(std::move(l));
    }
    AllocationScope allocations;
    for (auto _ : state)
    {
        // With Count at 1, a raise that reaches all ten listeners adds 10 to total.
        channel.Count = 1;
        channel.Raise();
    }
    ReportAllocations(state, allocations);
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_RaiseTenListeners);

// Makes a bare object with no components added, so the pool's own work is not hidden behind the
// cost of an instance.
class BenchTemplate final : public engine::ObjectTemplate
{
public:
    engine::SceneObject* InstantiateInto(engine::Scene& scene, engine::Transform* parent) const override
    {
        return scene.CreateObject("Passenger", parent);
    }
};

// A 200-instance pool; `inUse` instances are taken first so each take scans past them.
struct PoolSetup
{
    explicit PoolSetup(int inUse)
    {
        home = engine::SceneObject::Create("Home");
        crowd = engine::SceneObject::Create("Crowd");
        // The count and the template have to be set before Initialize, which is given only the
        // home parent.
        pool.defaultSpawnCount = 200;
        pool.poolObject.Reset(&source);
        pool.Initialize(&home->GetTransform());
        for (int i = 0; i < inUse; ++i)
            pool.getObject(true, nullptr);
        rt.Step(1.0f / 60);
    }
    // First member, so the runtime exists before the constructor body creates objects and is
    // destroyed after the pool and the references.
    engine::Runtime rt;
    BenchTemplate source;
    game::PoolObjectDef pool;
    engine::Ref<engine::SceneObject> home;
    engine::Ref<engine::SceneObject> crowd;
};

void BM_PoolTakeAndGiveBack(benchmark::State& state)
{
    PoolSetup setup(static_cast<int>(state.range(0)));
    engine::Transform* crowd = state.range(1) ? &setup.crowd->GetTransform() : nullptr;
    // One round first so containers that grow on first use have grown.
    setup.pool.returnObject(setup.pool.getObject(true, crowd), true);
    AllocationScope allocations;
    for (auto _ : state)
    {
        engine::SceneObject* o = setup.pool.getObject(true, crowd);
        // Giving the instance back in the same iteration keeps the number in use constant: with
        // 199 taken, the next take again has one free instance to find.
        setup.pool.returnObject(o, true);
        benchmark::DoNotOptimize(o);
    }
    ReportAllocations(state, allocations);
    // A grown pool means that some take created an instance instead of reusing one, so the timing
    // would not be that of a take and give-back.
    if (setup.pool.pool.size() != 200) state.SkipWithError("the pool grew");
}
// Args: instances already in use, whether the instance moves under another parent while in use.
BENCHMARK(BM_PoolTakeAndGiveBack)->Args({0, 0})->Args({0, 1})->Args({199, 0})->Args({199, 1});

} // namespace
