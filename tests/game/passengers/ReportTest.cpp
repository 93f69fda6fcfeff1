// The passengers' keys in the run report.
#include "engine/app/Report.h"
#include "PassengerFixture.h"
#include "engine/app/ReportValue.h"
#include "game/passengers/PassengerReport.h"

namespace passengers_test
{
namespace
{

// Checks what the passenger code adds to a report sample. The constructor registers the passenger
// fields, each test sets up a scene, runs frames so that states and counts settle, then takes one
// sample and looks keys up in it. The contributor list is static, so it is emptied before
// registering and again on teardown, which keeps fields from carrying over between tests.
class ReportTest : public PassengerFixture
{
protected:
    ReportTest()
    {
        engine::Report::ClearContributors();
        game::AddPassengerReportFields();
    }
    ~ReportTest() override { engine::Report::ClearContributors(); }

    // A missing key is recorded as a failure and read as -1, so the test goes on to its other keys
    // instead of dereferencing null.
    static double Number(const engine::ReportValue& sample, std::string_view key)
    {
        const engine::ReportValue* v = sample.Find(key);
        EXPECT_NE(v, nullptr) << key;
        return v ? v->AsNumber() : -1;
    }
};

TEST_F(ReportTest, SampleCarriesPopulationStatesAndPositions)
{
    prefs.store->SetFloat(game::SaveManager::k_Satisfaction, 80);
    game::AISpawner& spawner = Spawner(50);
    // The level start runs in this frame and places floor((100 - 80) / 100 x 50) = 10 waiting
    // passengers before the rider is added.
    Frames(1);
    CharacterStateMachine& rider = Passenger(spawner.escalators[1]->spawnPoint->Position());
    rider.escalator = spawner.escalators[1];
    rider.Init(rider._states->OnEscalator());
    // The rider is taken from the pool by hand, and Passenger() leaves the count alone, so it has
    // to be added here.
    population->inGamePeople += 1;
    Frames(1);

    engine::Report report;
    report.Sample();
    const engine::ReportValue& sample = report.Samples().back();
    // Population counts those listed on the platform, so the rider is left out of it but is part
    // of the 11 in play.
    EXPECT_EQ(Number(sample, "population"), 10);
    EXPECT_EQ(Number(sample, "inGamePeople"), 11);
    EXPECT_EQ(Number(sample, "maxPopulation"), 50);
    EXPECT_NEAR(Number(sample, "satisfaction"), 80, 1e-4);
    // 10 of 50 at a top rate of 2 gives 0.4, which is raised to the minimum of 0.5.
    EXPECT_NEAR(Number(sample, "spawnRate"), 0.5, 1e-6);
    // 2 + 0.072 x 10 listed. The rider does not count towards it yet.
    EXPECT_NEAR(Number(sample, "escalatorSpeed"), 2.72, 1e-4) << "what the escalators ride at";

    const engine::ReportValue* states = sample.Find("states");
    ASSERT_NE(states, nullptr);
    EXPECT_EQ(Number(*states, "Waiting"), 10);
    EXPECT_EQ(Number(*states, "OnEsclator"), 1);
    EXPECT_EQ(states->Find("Walking"), nullptr) << "only states someone is in";

    const engine::ReportValue* positions = sample.Find("positions");
    ASSERT_NE(positions, nullptr);
    ASSERT_EQ(positions->Items().size(), 11u);
    bool sawRider = false;
    const Vector3 at = rider.GetTransform().Position();
    for (const engine::ReportValue& p : positions->Items())
    {
        ASSERT_EQ(p.Items().size(), 3u);
        // Coordinates come back as doubles and are narrowed to float for the comparison. One match
        // among the entries is enough, so their order does not matter.
        sawRider |= Vector3::Distance({static_cast<float>(p.Items()[0].AsNumber()),
                                       static_cast<float>(p.Items()[1].AsNumber()),
                                       static_cast<float>(p.Items()[2].AsNumber())},
                                      at) < 1e-4f;
    }
    EXPECT_TRUE(sawRider);
}

TEST_F(ReportTest, SceneWithoutSpawnerAddsOnlyPassengers)
{
    Passenger({0, 0, 37});
    Frames(1);
    engine::Report report;
    report.Sample();
    const engine::ReportValue& sample = report.Samples().back();
    // Without a spawner the population key is absent altogether, not zero, while positions still
    // has the one passenger.
    EXPECT_EQ(sample.Find("population"), nullptr);
    ASSERT_NE(sample.Find("positions"), nullptr);
    EXPECT_EQ(sample.Find("positions")->Items().size(), 1u);
}

} // namespace
} // namespace passengers_test
