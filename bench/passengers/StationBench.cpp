// One frame of "Station 1" run as headless runs do (rendering off) with a platform full of
// passengers, a few of them flung every second: CPU time and heap allocations per frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/AllocCounter.h"
#include "engine/app/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneData.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screenshot.h"
#include "engine/storage/KeyValueStore.h"
#include "game/passengers/AISpawner.h"
#include "game/passengers/CharacterStateMachine.h"
#include "game/passengers/PopulationManager.h"
#include "game/passengers/RagdollPhysicsSettings.h"
#include "game/startup/GameRegistration.h"

namespace
{

constexpr float k_Dt = 1.0f / 60;
constexpr int k_WarmupFrames = 600;
// METRO_BENCH_WARMUP_FRAMES overrides the warm-up: Bullet's pools grow to the most ragdolls ever
// in flight at once, so a longer warm-up shows the steady state of a long session.
int WarmupFrames()
{
    const char* text = std::getenv("METRO_BENCH_WARMUP_FRAMES");
    const int frames = text ? std::atoi(text) : 0;
    return frames > 0 ? frames : k_WarmupFrames;
}
// 10 s of game time per measured run.
constexpr int k_MeasuredFrames = 600;
// Each fling is the knock a held passenger gives a bystander.
const engine::Vector3 k_FlingDirection{0, 0.7f, 0.05f};
constexpr float k_FlingForce = 200;

void InstallTypes()
{
    game::RegisterGameTypes(engine::Registry::Global());
}

// With METRO_BENCH_SCREENSHOTS set to a folder, each run ends with a picture of the platform there
// (station-<passengers>-<flings>.png), to see what the crowd looks like at the end of a run.
void SaveScreenshot(int passengers, int flingsPerSecond)
{
    const char* folder = std::getenv("METRO_BENCH_SCREENSHOTS");
    if (!folder || !*folder) return;
    const std::filesystem::path path =
        std::filesystem::path(folder) /
        ("station-" + std::to_string(passengers) + "-" + std::to_string(flingsPerSecond) + ".png");
    std::string error;
    if (!engine::RenderSceneToPng(path.string(), 540, 960, error))
        std::fprintf(stderr, "bench_passengers: no screenshot %s: %s\n", path.string().c_str(),
                     error.c_str());
}

// Flings the next passenger standing on the platform (round robin, so the same few do not repeat).
void FlingOne(game::PopulationManager& population, std::size_t& next)
{
    const std::size_t n = population.inMetroPopulation.size();
    for (std::size_t tries = 0; tries < n; ++tries)
    {
        game::CharacterStateMachine* p = population.inMetroPopulation[next++ % n].Get();
        if (!p || p->IsThrown() || p->IsGrabbed() || p->IsInWagon()) continue;
        p->Thrown(k_FlingDirection, k_FlingForce, false);
        return;
    }
}

void BM_StationFrame(benchmark::State& state)
{
    const int passengers = static_cast<int>(state.range(0));
    const int flingEvery = state.range(1) > 0 ? static_cast<int>(60 / state.range(1)) : 0;
    engine::Log::SetEnabled(false);
    InstallTypes();
    const std::filesystem::path prefs =
        std::filesystem::temp_directory_path() / ("mf-bench-pass-" + std::to_string(::getpid()) + ".sqlite");
    std::filesystem::remove(prefs);
    {
        engine::KeyValueStore store(prefs);
        engine::KeyValueStore::SetCurrent(&store);
        engine::Random::InitState(1);
        engine::Runtime rt;
        engine::CreateEngineModules(rt);
        std::string error;
        if (!engine::InstallSceneData(rt, METRO_SOURCE_CONTENT_DIR, error) ||
            !rt.Scenes().LoadScene("Station 1"))
        {
            state.SkipWithError(("Station 1 does not load: " + error + rt.Scenes().LastError()).c_str());
            engine::KeyValueStore::SetCurrent(nullptr);
            return;
        }
        rt.Module<engine::RenderWorld>().SetRenderEnabled(false);
        rt.Step(k_Dt);
        game::AISpawner& spawner = *game::AISpawner::Instance();
        game::PopulationManager& population = *spawner.populationManager;
        // The whole station at once, waiting on the platform; then nobody new comes.
        population.maxPopulation = passengers;
        spawner.SpawnPeopleBasedOnSatisfaction(0);
        std::size_t next = 0;
        int frame = 0;
        const auto step = [&]
        {
            if (flingEvery > 0 && ++frame % flingEvery == 0) FlingOne(population, next);
            rt.Step(k_Dt);
        };
        for (int i = 0, n = WarmupFrames(); i < n; ++i)
            step();

        AllocationScope allocations;
        double flying = 0;
        double subSteps = 0;
        double hardJoints = 0;
        const engine::PhysicsWorld& world = rt.Module<engine::PhysicsWorld>();
        for (auto _ : state)
        {
            step();
            flying += game::RagdollPhysicsSettings::FlyingCount();
            subSteps += world.LastSubSteps();
            hardJoints += world.LastHardJoints();
        }
        state.counters["allocs/frame"] =
            benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
        state.counters["inGamePeople"] = population.inGamePeople;
        // Ragdolls in flight, on average, and the internal steps a fixed step took (sampled once a
        // frame): sub-steps cost every body of the world; and the joints at their full solver passes.
        state.counters["flying"] = benchmark::Counter(flying, benchmark::Counter::kAvgIterations);
        state.counters["subSteps"] = benchmark::Counter(subSteps, benchmark::Counter::kAvgIterations);
        state.counters["hardJoints"] = benchmark::Counter(hardJoints, benchmark::Counter::kAvgIterations);
        SaveScreenshot(passengers, static_cast<int>(state.range(1)));
        engine::KeyValueStore::SetCurrent(nullptr);
    }
    std::filesystem::remove(prefs);
}

// Arguments: passengers, flings per second (0: everybody waits, as the crowd costs on its own).
BENCHMARK(BM_StationFrame)
    ->ArgNames({"passengers", "flingsPerSecond"})
    ->ArgsProduct({{100, 500, 1000}, {0, 2}})
    ->Iterations(k_MeasuredFrames)
    ->Unit(benchmark::kMillisecond);

} // namespace
