// Filling the station: the level-start batch sized by the stored satisfaction, the spawn rate, and
// spawning held back while the station is full or empty.
#include <cmath>

#include "PassengerFixture.h"
#include "engine/core/Time.h"
#include "game/passengers/AISpawner.h"
#include "game/passengers/Escalator.h"
#include "game/passengers/PopulationManager.h"

namespace passengers_test
{
namespace
{

using SpawnerTest = PassengerFixture;

// Exercises how a station fills, from the batch placed at level start to the riders sent down
// afterwards. A test writes the satisfaction to the store first, then builds the spawner, then
// runs one frame, because the level start reads the store in that frame. After that it steps game
// time and watches two numbers: inGamePeople, which goes up when a rider is sent, and
// inMetroPopulation, which goes up when that rider steps off. The parameterised cases cover the
// batch size, the spawn rate and starts with nobody placed.
struct BatchCase
{
    const char* name;
    // False leaves the key out of the store, and `satisfaction` is then ignored.
    bool stored;
    float satisfaction;
    int maxPopulation;
    // Expected batch is floor((100 - initial) / 100 x maxPopulation): 60 with room for 110 gives
    // 44, and 35 with room for 50 gives 32.5, cut to 32.
    int waiting;
    float initial; // what the spawner reads: the stored value within [0, 100], else 99
};
void PrintTo(const BatchCase& c, std::ostream* os)
{
    *os << c.name;
}
class LevelStartTest : public SpawnerTest, public ::testing::WithParamInterface<BatchCase>
{
};

TEST_P(LevelStartTest, PlacesWaitingPassengersByTheStoredSatisfaction)
{
    const BatchCase& c = GetParam();
    if (c.stored) prefs.store->SetFloat(game::SaveManager::k_Satisfaction, c.satisfaction);
    game::AISpawner& spawner = Spawner(c.maxPopulation);
    Frames(1);
    EXPECT_FLOAT_EQ(spawner.InitialSatisfaction, c.initial);
    EXPECT_EQ(Active(), c.waiting);
    // Passengers placed at level start are listed on the platform and counted in play at once,
    // unlike riders, who are listed on stepping off.
    EXPECT_EQ(population->inMetroPopulation.size(), static_cast<std::size_t>(c.waiting));
    EXPECT_EQ(population->inGamePeople, c.waiting);
    // The -1 fallback tells a missing key apart from a stored value, so the fresh-store cases also
    // prove that the level start wrote 60.
    EXPECT_FLOAT_EQ(prefs.store->GetFloat(game::SaveManager::k_Satisfaction, -1), 60)
        << "stored whatever was placed";
    // A pooled passenger enters its picked state in its own first frame, so states are checked one
    // frame after the batch is placed.
    Frames(1);
    EXPECT_EQ(Active("Waiting"), c.waiting);
    for (const auto& obj : pool->pool)
    {
        if (!obj || !obj->ActiveSelf()) continue;
        const Vector3 p = obj->GetTransform().Position();
        EXPECT_TRUE(p.x >= -16 && p.x <= 16 && p.z >= 24 && p.z <= 50) << p.x << ", " << p.z;
    }
}

// The odd inputs pin down the reading of the store: 140 is read as 100 and places nobody, -100000
// is read as 0 and fills the station, and infinity falls back to 99, which for 50 places
// floor(0.5) = 0.
INSTANTIATE_TEST_SUITE_P(Batches, LevelStartTest,
                         ::testing::Values(BatchCase{"FreshStore", false, 0, 110, 1, 99},
                                           BatchCase{"FreshStoreSmallStation", false, 0, 50, 0, 99},
                                           BatchCase{"AfterALevel", true, 60, 110, 44, 60},
                                           BatchCase{"AfterTheAlarm", true, 35, 50, 32, 35},
                                           BatchCase{"Full", true, 100, 50, 0, 100},
                                           BatchCase{"Over", true, 140, 50, 0, 100},
                                           BatchCase{"FarBelowZero", true, -100000, 50, 50, 0},
                                           BatchCase{"LowestFloat", true, -3.4e38f, 30, 30, 0},
                                           BatchCase{"Infinite", true, INFINITY, 50, 0, 99}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RateCase
{
    int listed;
    // Expected rate is listed / 50 x maxRate, held within minRate and maxRate: 40 listed give 1.6,
    // 10 give 0.4 raised to 0.5, and 65 give 2.6 cut to 2.
    float minRate, maxRate, rate;
};
void PrintTo(const RateCase& c, std::ostream* os)
{
    *os << c.listed << " listed, rate in [" << c.minRate << ", " << c.maxRate << "]";
}
class SpawnRateTest : public SpawnerTest, public ::testing::WithParamInterface<RateCase>
{
};

TEST_P(SpawnRateTest, RateRisesAsTheStationFills)
{
    const RateCase& c = GetParam();
    game::AISpawner& spawner = Spawner(50, c.minRate, c.maxRate);
    // Only the length of the list matters to the rate, so empty entries will do. No frame is run,
    // which keeps the level start from adding passengers of its own.
    population->inMetroPopulation.resize(static_cast<std::size_t>(c.listed));
    spawner.CalculateSpawnrate();
    EXPECT_NEAR(spawner.spawnRate, c.rate, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Rates, SpawnRateTest,
                         ::testing::Values(RateCase{10, 0.5f, 2, 0.5f}, RateCase{25, 0.5f, 2, 1},
                                           RateCase{40, 0.5f, 2, 1.6f}, RateCase{50, 0.5f, 2, 2},
                                           RateCase{65, 0.5f, 2, 2}, RateCase{0, 0.5f, 2, 0.5f},
                                           RateCase{5, 0.1f, 4, 0.4f}));

TEST_F(SpawnerTest, NextRiderComesAfterOneOverTheRate)
{
    // 80 stored: 10 of 50 waiting, satisfaction 80, rate 0.4 clamped to 0.5.
    prefs.store->SetFloat(game::SaveManager::k_Satisfaction, 80);
    game::AISpawner& spawner = Spawner(50);
    Frames(1);
    ASSERT_EQ(population->inGamePeople, 10);
    EXPECT_FLOAT_EQ(population->GetSatisfyingValue(), 80);
    EXPECT_FLOAT_EQ(spawner.spawnRate, 0.5f);
    const float start = engine::Time::Now();
    ASSERT_TRUE(RunUntil([&] { return population->inGamePeople == 11; }, 3));
    // A rate of 0.5 a second means one rider every 2 s. The two frames of slack cover ticks that
    // fall between frames.
    EXPECT_NEAR(engine::Time::Now() - start, 2.0f, 2 * k_Frame);
    Frames(1); // the rider's first frame puts it on its escalator
    EXPECT_EQ(Active("OnEsclator"), 1);
    // Some of the ten may have begun walking during the two seconds, so both states are added up.
    EXPECT_EQ(Active("Waiting") + Active("Walking"), 10);
    EXPECT_EQ(population->inMetroPopulation.size(), 10u) << "the rider is counted when it steps off";
}

TEST_F(SpawnerTest, EmptyPlatformWaitsForTheRiderOnItsWay)
{
    // A stored 100 places nobody, so the rider added below is the only passenger in play.
    prefs.store->SetFloat(game::SaveManager::k_Satisfaction, 100);
    game::AISpawner& spawner = Spawner(50);
    Frames(1);
    ASSERT_EQ(population->inGamePeople, 0);
    CharacterStateMachine& rider = Passenger(spawner.escalators[0]->spawnPoint->Position());
    rider.escalator = spawner.escalators[0];
    rider.Init(rider._states->OnEscalator());
    // Counting the rider in play is what tells the spawner that someone is on the way, although
    // the platform list is still empty.
    population->inGamePeople += 1;
    ASSERT_TRUE(RunUntil([&] { return population->inMetroPopulation.size() == 1; }, 10));
    EXPECT_EQ(population->inGamePeople, 1) << "nobody else was sent while the rider rode down";
    // With one listed the rate is 1 / 50 x 2 = 0.04, raised to 0.5, so the next rider is due
    // within 2 s of the arrival.
    EXPECT_TRUE(RunUntil([&] { return population->inGamePeople >= 2; }, 2.5f));
}

// A fresh small station places floor(0.01 x 50) = 0 at the start; so does a stored 100, or a
// station emptied by play. With nobody riding either, the first rider is sent at the slowest rate.
class EmptyStartTest : public SpawnerTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(EmptyStartTest, StationWithNobodyInPlayStartsFilling)
{
    if (GetParam()) prefs.store->SetFloat(game::SaveManager::k_Satisfaction, 100);
    Spawner(50);
    Frames(1);
    ASSERT_EQ(population->inGamePeople, 0);
    // The slowest rate of 0.5 gives a first rider after 2 s, and 0.1 s is left for frame rounding.
    EXPECT_TRUE(RunUntil([&] { return population->inGamePeople == 1; }, 2.1f));
    EXPECT_TRUE(RunUntil([&] { return population->inMetroPopulation.size() >= 1; }, 20));
}

INSTANTIATE_TEST_SUITE_P(Starts, EmptyStartTest, ::testing::Bool(),
                         [](const auto& info)
                         { return std::string(info.param ? "Stored100" : "FreshStore"); });

TEST_F(SpawnerTest, StationWithoutAProgressStorePlaysAsAFreshInstall)
{
    // The store has to be gone before the spawner is built, and the frame after Destroy lets the
    // removal finish so that Instance() is null.
    SceneObject::Destroy(rt.FindComponent<game::SaveManager>());
    Frames(1);
    ASSERT_EQ(game::SaveManager::Instance(), nullptr);
    game::AISpawner& spawner = Spawner(200);
    Frames(1);
    EXPECT_FLOAT_EQ(spawner.InitialSatisfaction, 99);
    // Room for 200 is chosen so that the fallback of 99 gives a visible batch, floor(0.01 x 200) =
    // 2, where 50 would give none.
    EXPECT_EQ(population->inGamePeople, 2);
    EXPECT_FALSE(prefs.store->HasKey(game::SaveManager::k_Satisfaction)) << "nothing to store it through";
}

TEST_F(SpawnerTest, FullStationSendsNobody)
{
    // A stored 0 places floor(1 x 6) = 6, so the station is at its limit from the first frame.
    prefs.store->SetFloat(game::SaveManager::k_Satisfaction, 0);
    Spawner(6);
    Frames(1);
    ASSERT_EQ(population->inGamePeople, 6);
    // A full station has the top rate of 2 a second, so these ten seconds span about twenty spawn
    // intervals.
    Frames(10 * 60);
    EXPECT_EQ(population->inGamePeople, 6);
    EXPECT_EQ(Active(), 6);
}

TEST_F(SpawnerTest, RidersGoDownBothEscalators)
{
    prefs.store->SetFloat(game::SaveManager::k_Satisfaction, 60);
    // Equal limits fix the rate at 2 a second. The start places 16 of 40, and the other 24 need
    // about 12 s, inside the 20 s watched below.
    game::AISpawner& spawner = Spawner(40, 2, 2);
    Frames(1);
    int seen[2] = {0, 0};
    for (int frame = 0; frame < 20 * 60; ++frame)
    {
        Frames(1);
        for (const auto& obj : pool->pool)
        {
            if (!obj || !obj->ActiveSelf()) continue;
            auto& people = *obj->GetComponent<CharacterStateMachine>();
            if (StateKey(people) != "OnEsclator") continue;
            // This adds one for every frame a rider is on that escalator, so the totals are not
            // rider counts and are only compared with zero.
            for (int i = 0; i < 2; ++i)
                seen[i] += people.escalator.Get() == spawner.escalators[static_cast<std::size_t>(i)].Get();
        }
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_EQ(population->inGamePeople, 40);
}

TEST_F(SpawnerTest, SpawnTickWithoutEscalatorsSendsNobody)
{
    prefs.store->SetFloat(game::SaveManager::k_Satisfaction, 80);
    game::AISpawner& spawner = Spawner(50);
    // Cleared before the first frame, so the level start still places its 10, which need no
    // escalator, and only the later riders are held back.
    spawner.escalators.clear();
    Frames(1);
    ASSERT_EQ(population->inGamePeople, 10);
    Frames(10 * 60);
    EXPECT_EQ(population->inGamePeople, 10) << "the routine keeps ticking and skips";
    EXPECT_EQ(Active(), 10);
    spawner.escalators.emplace_back(EscalatorAt({0, 0, 14}).GetComponent<game::Escalator>());
    // The rate is still 0.5, so the next tick falls within 2 s of the escalator being added.
    EXPECT_TRUE(RunUntil([&] { return population->inGamePeople == 11; }, 2.1f))
        << "and sends again once one is added";
}

} // namespace
} // namespace passengers_test
