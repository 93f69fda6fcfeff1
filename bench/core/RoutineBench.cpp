/*
 * Measures the time and heap allocations of runtime frames that resume waiting routines, start
 * short ones or update many components. Each benchmark builds its own runtime and steps it before
 * measuring, so that growth on first use stays out of the figures. It then opens an
 * AllocationScope, runs the timed loop and divides the scope's count by the iterations.
 */
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace
{

class Waiter : public Component
{
public:
    Routine Loop()
    {
        // Never finishes, so the started routines stay alive for the whole run. A wait of 0.05 s
        // spans about three steps of 1/60 s.
        for (;;)
            co_await WaitSeconds{0.05f};
    }
    Routine Once() { co_await WaitFrame{}; }
};

// 1,000 routines each waiting 50 ms: cost of one frame of resumes.
void BM_ThousandRoutineWaits(benchmark::State& state)
{
    Runtime rt;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < 1000; ++i)
    {
        auto& w = SceneObject::Create("W")->AddComponent<Waiter>();
        w.StartRoutine(w.Loop());
    }
    for (int i = 0; i < 120; ++i)
        rt.Step(1.0f / 60); // warm up: pools and vectors at size
    AllocationScope allocs;
    for (auto _ : state)
        rt.Step(1.0f / 60);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs.Count()) / state.iterations());
}
BENCHMARK(BM_ThousandRoutineWaits);

// Starting and finishing a short routine: its frame comes from the pool.
void BM_StartShortRoutine(benchmark::State& state)
{
    Runtime rt;
    auto& w = SceneObject::Create("W")->AddComponent<Waiter>();
    for (int i = 0; i < 10; ++i)
    {
        w.StartRoutine(w.Once());
        rt.Step(1.0f / 60);
    }
    AllocationScope allocs;
    for (auto _ : state)
    {
        // One operation is a start plus a whole step, so the time includes the frame's own cost.
        w.StartRoutine(w.Once());
        rt.Step(1.0f / 60);
    }
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(allocs.Count()) / state.iterations());
}
BENCHMARK(BM_StartShortRoutine);

// A frame of 1,000 components with a per-frame step.
void BM_ThousandUpdates(benchmark::State& state)
{
    struct Mover : Component
    {
        void OnUpdate() override { GetTransform().TranslateWorld({Time::DeltaTime(), 0, 0}); }
    };
    Runtime rt;
    for (int i = 0; i < 1000; ++i)
        SceneObject::Create("M")->AddComponent<Mover>();
    // This step keeps what the first frame allocates out of the count.
    rt.Step(1.0f / 60);
    AllocationScope allocs;
    for (auto _ : state)
        rt.Step(1.0f / 60);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs.Count()) / state.iterations());
}
BENCHMARK(BM_ThousandUpdates);

} // namespace
