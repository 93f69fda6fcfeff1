/*
 * Measures a frame of walking agents and a nearest-point query on one flat platform. Both
 * benchmarks build the same walkable area and seed the random generator with a fixed value, so the
 * sequence of points repeats between runs. The crowd run gives agents close to their destination a
 * new one before each step, which keeps the platform busy, and it varies the agent count and the
 * avoidance quality.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/NavigationWorld.h"

namespace
{

using engine::Vector3;

// The station platform: x in [-16, 16], z in [24, 50], y = 0.
Vector3 RandomPlatformPoint()
{
    return {engine::Random::Range(-16.0f, 16.0f), 0, engine::Random::Range(24.0f, 50.0f)};
}

void BuildPlatform(engine::Runtime& rt, int avoidanceQuality)
{
    engine::SceneObject* o = rt.Scenes().GetActiveScene().CreateObject("platform");
    o->GetTransform().SetPosition({0, 0, 37});
    auto& w = o->AddComponent<engine::NavWalkable>();
    w.SetCenter({0, -0.5f, 0});
    w.SetSize({32, 1, 26});
    engine::NavigationWorld& world = rt.Module<engine::NavigationWorld>();
    engine::NavSettings settings = world.Settings();
    settings.avoidanceQuality = avoidanceQuality;
    world.SetSettings(settings);
    world.Rebuild();
}

// One frame of `agents` passengers walking to random points; each one that arrives gets a new one.
void BM_CrowdFrame(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    engine::Log::SetEnabled(false);
    engine::Runtime rt;
    engine::Random::InitState(1234);
    BuildPlatform(rt, static_cast<int>(state.range(1)));
    std::vector<engine::Ref<engine::NavAgent>> agents;
    for (int i = 0; i < count; ++i)
    {
        engine::SceneObject* o = rt.Scenes().GetActiveScene().CreateObject("passenger");
        o->GetTransform().SetPosition(RandomPlatformPoint());
        auto& a = o->AddComponent<engine::NavAgent>();
        a.SetDestination(RandomPlatformPoint());
        agents.emplace_back(&a);
    }
    // Within 0.5 of the goal counts as arrived. The timed loop calls this too, so the scan and the
    // new destinations are part of the frame's cost.
    auto retarget = [&]
    {
        for (auto& a : agents)
            if (a->RemainingDistance() < 0.5f) a->SetDestination(RandomPlatformPoint());
    };
    // Two simulated seconds (120 / 60) with the same work as the timed loop, so the crowd is
    // already under way when counting starts.
    for (int i = 0; i < 120; ++i)
    {
        retarget();
        rt.Step(1.0f / 60);
    }

    AllocationScope allocations;
    for (auto _ : state)
    {
        retarget();
        rt.Step(1.0f / 60);
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
    // A check on the run: a value below the agent count means that some agents ended off the mesh.
    int onMesh = 0;
    for (auto& a : agents)
        onMesh += a->IsOnNavMesh() ? 1 : 0;
    state.counters["onMesh"] = onMesh;
    engine::Log::SetEnabled(true);
}
BENCHMARK(BM_CrowdFrame)
    ->ArgNames({"agents", "avoidance"})
    ->Args({100, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({1000, 3})
    ->Iterations(600) // the same ten simulated seconds every run: crowd cost depends on how jammed it is
    ->Unit(benchmark::kMillisecond);

// Nearest walkable point, as the game asks for spawn and train positions.
void BM_SamplePosition(benchmark::State& state)
{
    engine::Runtime rt;
    engine::Random::InitState(99);
    BuildPlatform(rt, 1);
    const float radius = static_cast<float>(state.range(0));
    AllocationScope allocations;
    for (auto _ : state)
    {
        engine::NavMeshHit hit;
        Vector3 p = RandomPlatformPoint();
        // z now runs from 32 to 58 while the platform ends at 50, so about 8 / 26 = 31% of the
        // points lie beyond it, by up to 8: more than a radius of 2 can bridge, but well within
        // 20.
        p.z += 8; // some sources off the platform
        benchmark::DoNotOptimize(engine::NavMesh::SamplePosition(p, hit, radius, engine::NavMesh::AllAreas));
    }
    state.counters["allocs/query"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SamplePosition)->ArgName("radius")->Arg(2)->Arg(20);

} // namespace
