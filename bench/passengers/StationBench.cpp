// One frame of "Station 1" run headless with a platform full of passengers: CPU time and heap
// allocations per frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/AllocCounter.h"
#include "engine/app/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneData.h"
#include "engine/storage/KeyValueStore.h"
#include "game/passengers/AISpawner.h"
#include "game/passengers/PopulationManager.h"
#include "game/startup/GameRegistration.h"

namespace
{

void InstallTypes()
{
    game::RegisterGameTypes(engine::Registry::Global());
}

void BM_StationFrame(benchmark::State& state)
{
    const int passengers = static_cast<int>(state.range(0));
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
        rt.Step(1.0f / 60);
        game::AISpawner& spawner = *game::AISpawner::Instance();
        game::PopulationManager& population = *spawner.populationManager;
        // The whole station at once, waiting on the platform; then nobody new comes.
        population.maxPopulation = passengers;
        spawner.SpawnPeopleBasedOnSatisfaction(0);
        for (int i = 0; i < 600; ++i)
            rt.Step(1.0f / 60);

        AllocationScope allocations;
        for (auto _ : state)
            rt.Step(1.0f / 60);
        state.counters["allocs/frame"] =
            benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
        state.counters["inGamePeople"] = population.inGamePeople;
        engine::KeyValueStore::SetCurrent(nullptr);
    }
    std::filesystem::remove(prefs);
}

BENCHMARK(BM_StationFrame)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
