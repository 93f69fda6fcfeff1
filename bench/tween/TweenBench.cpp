/*
 * Times three tween workloads and reports the allocations each one makes. Two of them start 10,000
 * tweens that never end and time one update pass over them, first through plain float lambdas and
 * then through scene transforms. The third creates short tweens and finishes them within each
 * iteration, so it measures setup and completion too. All three do one round before the timed
 * loop, so that work done only once stays out of the counts.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

namespace
{

using namespace engine;

constexpr int k_Tweens = 10000;
constexpr float k_Dt = 1.0f / 60.0f;

// 10,000 endless float tweens through getter/setter lambdas: the cost of one tween update pass.
void BM_UpdateFloatTweens(benchmark::State& state)
{
    Runtime rt;
    // Given its full size at once and not resized afterwards, because each tween's lambdas keep a
    // pointer to an element.
    std::vector<float> values(k_Tweens, 0.0f);
    for (int i = 0; i < k_Tweens; ++i)
    {
        float* v = &values[static_cast<std::size_t>(i)];
        // Durations run from 1 to 7 seconds (i = 0 gives 1, i = 6 gives 7), so the tweens do not
        // all turn round in the same pass.
        Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f + static_cast<float>(i % 7))
            .SetLoops(-1, LoopType::Yoyo);
    }
    TweenManager& tweens = TweenManager::Current();
    tweens.Update(k_Dt, k_Dt);
    std::uint64_t allocations = 0;
    for (auto _ : state)
    {
        AllocationScope scope;
        tweens.Update(k_Dt, k_Dt);
        allocations += scope.Count();
    }
    benchmark::DoNotOptimize(values.data());
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
    // kAvgIterations divides the running total by the iteration count, which gives allocations per
    // update.
    state.counters["allocs/update"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UpdateFloatTweens)->Unit(benchmark::kMicrosecond);

// 10,000 endless position tweens on scene objects (target liveness checked every step).
void BM_UpdateTransformTweens(benchmark::State& state)
{
    Runtime rt;
    Scene& scene = rt.Scenes().GetActiveScene();
    for (int i = 0; i < k_Tweens; ++i)
    {
        SceneObject* o = scene.CreateObject("t");
        // Target x runs from 0 to 99 and repeats every hundred objects.
        Tween::Move(o->GetTransform(), {static_cast<float>(i % 100), 1, 2}, 2.0f)
            .SetLoops(-1, LoopType::Yoyo);
    }
    TweenManager& tweens = TweenManager::Current();
    tweens.Update(k_Dt, k_Dt);
    std::uint64_t allocations = 0;
    for (auto _ : state)
    {
        AllocationScope scope;
        tweens.Update(k_Dt, k_Dt);
        allocations += scope.Count();
    }
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
    state.counters["allocs/update"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UpdateTransformTweens)->Unit(benchmark::kMicrosecond);

// Steady state churn: each iteration makes 100 short tweens with step and completion callbacks
// capturing a few pointers, and runs the update that completes them.
void BM_CreateAndCompleteTweens(benchmark::State& state)
{
    constexpr int k_PerIteration = 100;
    Runtime rt;
    Scene& scene = rt.Scenes().GetActiveScene();
    SceneObject* o = scene.CreateObject("t");
    Transform* t = &o->GetTransform();
    TweenManager& tweens = TweenManager::Current();
    int completed = 0, stepped = 0;
    // Creates 200 tweens, two per turn. The update of 0.02 is longer than their duration of 0.01,
    // so they finish in that same call and do not pile up between iterations.
    auto churn = [&]
    {
        for (int i = 0; i < k_PerIteration; ++i)
        {
            Tween::Move(*t, {1, 2, 3}, 0.01f)
                .SetEase(Ease::OutBack)
                .OnUpdate([&stepped, t] { stepped += t->Position().x > 0; })
                .OnComplete([&completed, t, o] { completed += o != nullptr && t != nullptr; });
            Tween::Alpha(
                o, [] { return Color::White(); }, [&stepped](Color) { ++stepped; }, 0.0f, 0.01f);
        }
        tweens.Update(0.02f, 0.02f);
    };
    churn(); // warm-up: the pools grow once
    std::uint64_t allocations = 0;
    for (auto _ : state)
    {
        AllocationScope scope;
        churn();
        allocations += scope.Count();
    }
    benchmark::DoNotOptimize(completed);
    // Divides by the 200 tweens of one churn as well as by the iterations: 400 allocations per
    // iteration would show as 2.
    state.counters["allocs/tween"] = benchmark::Counter(
        static_cast<double>(allocations) / (2.0 * k_PerIteration), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2 * k_PerIteration);
}
BENCHMARK(BM_CreateAndCompleteTweens)->Unit(benchmark::kMicrosecond);

} // namespace
