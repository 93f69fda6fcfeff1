// The control keys of the run report, and the tally behind them.
#include "game/control/ControlReport.h"
#include "engine/app/Report.h"
#include "engine/app/ReportValue.h"
#include "game/control/ControlFixture.h"
#include "game/control/ThrowTally.h"

namespace control_test
{
namespace
{

// Contributors are shared by all reports, so the fixture clears them both before adding the
// control fields and on the way out. That keeps fields from piling up between tests or reaching
// other ones.
class ControlReportTest : public ControlFixture
{
protected:
    ControlReportTest()
    {
        StandingTrain();
        engine::Report::ClearContributors();
        game::AddControlReportFields();
    }
    ~ControlReportTest() override { engine::Report::ClearContributors(); }

    // Takes one fresh sample and returns it by value, since the report that holds it ends with
    // this call.
    engine::ReportValue Sample()
    {
        engine::Report report;
        report.Sample();
        return report.Samples().back();
    }
    static double Number(const engine::ReportValue& s, const char* key)
    {
        const engine::ReportValue* v = s.Find(key);
        // A missing key reads as -1, so an expected 0 fails when the field was not reported at
        // all.
        return v ? v->AsNumber() : -1;
    }
    game::ThrowTally& Tally() { return game::ThrowTally::Current(); }
};

TEST_F(ControlReportTest, SamplesCarryTheHandsStateAndItsThrows)
{
    auto& a = AddPassenger({-2, 0, 38});
    auto& b = AddPassenger({2, 0, 38});
    // The sweep has not been lifted yet, so both passengers are held while the state is still
    // Collecting.
    SweepOver({&a, &b});
    engine::ReportValue s = Sample();
    ASSERT_NE(s.Find("gameState"), nullptr);
    EXPECT_EQ(s.Find("gameState")->AsString(), "Collecting");
    EXPECT_EQ(Number(s, "groupSize"), 2);
    EXPECT_EQ(Number(s, "throws"), 0);

    // Lifting with a group in hand only arms the throw. The press and release on the throw area
    // below carry it out, which counts one throw and two flung.
    Release(BodyPixel(b));
    EXPECT_EQ(Sample().Find("gameState")->AsString(), "Throwing");
    Press(ThrowAreaPixel());
    Release(ThrowAreaPixel());
    s = Sample();
    EXPECT_EQ(s.Find("gameState")->AsString(), "Collecting");
    EXPECT_EQ(Number(s, "groupSize"), 0);
    EXPECT_EQ(Number(s, "throws"), 1);
    EXPECT_EQ(Number(s, "flung"), 2);
    EXPECT_EQ(Number(s, "boarded"), 0);
    Board(a);
    Frames(1);
    EXPECT_EQ(Number(Sample(), "boarded"), 1);
}

TEST_F(ControlReportTest, EveryBoardingCountsOnceAndFlungOnesAreToldApart)
{
    auto& flung = AddPassenger({-4, 0, 38});
    auto& landed = AddPassenger({0, 0, 38});
    auto& bystander = AddPassenger({4, 0, 38});
    flung.Thrown({0, 0.05f, 1}, 1000, true);
    landed.Thrown({0, 0.05f, 1}, 1000, true);
    Tally().RecordThrow({&flung, &landed});
    EXPECT_EQ(Tally().Throws(), 1);
    EXPECT_EQ(Tally().Flung(), 2);

    // Clearing the flag before boarding is what keeps this passenger out of FlungBoarded later,
    // although RecordThrow listed it.
    landed.SetIsThrown(false); // its flight ended on the platform
    Board(flung);
    // Three frames with the same passenger aboard must still give one boarding.
    Frames(3);
    EXPECT_EQ(Tally().Boarded(), 1);
    EXPECT_EQ(Tally().FlungBoarded(), 1);

    // Knocked aboard without being flung, and the landed one boarding on a later knock.
    Board(bystander);
    // Two more boardings take the total from 1 to 3, while FlungBoarded stays at 1.
    Board(landed);
    Frames(2);
    EXPECT_EQ(Tally().Boarded(), 3);
    EXPECT_EQ(Tally().FlungBoarded(), 1);

    // Given back at the end of the line and aboard again later: a new boarding.
    flung.SetIsInWagon(false);
    train->peopleInWagon.clear();
    // This frame runs while the passenger is off the train, so the next boarding is seen as a new
    // one.
    Frames(1);
    Board(flung);
    Frames(1);
    EXPECT_EQ(Tally().Boarded(), 4);
    EXPECT_EQ(Tally().FlungBoarded(), 1);
}

TEST_F(ControlReportTest, WithoutAControllerOnlyTheTalliesAreReported)
{
    controller->GetObject().SetActive(false);
    engine::SceneObject::Destroy(&controller->GetObject());
    // Destruction takes effect with the frame, so the sample has to come after it.
    Frames(1);
    const engine::ReportValue s = Sample();
    EXPECT_EQ(s.Find("gameState"), nullptr);
    EXPECT_EQ(s.Find("groupSize"), nullptr);
    EXPECT_EQ(Number(s, "throws"), 0);
    EXPECT_EQ(Number(s, "boarded"), 0);
}

} // namespace
} // namespace control_test
