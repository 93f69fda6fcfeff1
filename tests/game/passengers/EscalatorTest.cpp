// Riding down: the ride's pace and arrival, the population count and escalator speed it drives,
// and the escalators' speed listeners.
#include "game/passengers/Escalator.h"
#include "PassengerFixture.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/navigation/NavAgent.h"
#include "game/passengers/PopulationManager.h"

namespace passengers_test
{
namespace
{

// Runs riders and escalators through real frames and checks what comes out. The constructor adds a
// population manager, FlatEscalator builds an escalator out of plain transforms, and Rider puts a
// pooled passenger into the ride state on it. The ride tests then step frames and read position,
// state key, layer and the population list. The speed tests raise the population manager's static
// events instead, and these reach an escalator once it has had its first frame. That is why those
// tests run a frame before invoking anything.
class EscalatorTest : public PassengerFixture
{
protected:
    EscalatorTest()
    {
        SceneObject* manager = Scene().CreateObject("Population");
        population = &manager->AddComponent<game::PopulationManager>();
        population->maxPopulation = 100;
    }

    // A flat escalator made in code: riders stand at y 0 and step off at `foot`.
    game::Escalator& FlatEscalator(const Vector3& top, const Vector3& foot, float speed)
    {
        SceneObject* root = Scene().CreateObject("Flat Escalator");
        auto point = [&](const char* name, const Vector3& p)
        {
            SceneObject* o = Scene().CreateObject(name, &root->GetTransform());
            o->GetTransform().SetPosition(p);
            return &o->GetTransform();
        };
        auto& esc = root->AddComponent<game::Escalator>();
        esc.spawnPoint.Reset(point("Spawn", top));
        // A rider stands 0.2 above the first step, so with `top` at y 0 the step goes to -0.2 and
        // the rider stays level with `foot`. Distance to the foot is then pure horizontal travel,
        // which keeps the timing sums simple.
        esc.firstStep.Reset(point("First", top - Vector3{0, 0.2f, 0}));
        esc.endPoint.Reset(point("End", foot));
        esc.animation.Reset(&root->AddComponent<engine::AnimationPlayer>());
        esc.speed = speed;
        return esc;
    }

    CharacterStateMachine& Rider(game::Escalator& esc, const Vector3& at)
    {
        CharacterStateMachine& people = Passenger(at);
        people.escalator.Reset(&esc);
        // Passenger() has already picked Waiting. This second Init replaces that choice before a
        // frame has run, so the ride is the state the passenger starts in.
        people.Init(people._states->OnEscalator());
        // The ride in these tests starts exactly where asked.
        people.GetTransform().SetPosition(at);
        return people;
    }
};

TEST_F(EscalatorTest, RiderArrivesWithinATenthAndIsCountedWhenItSwitches)
{
    // The ride is 5 units at 2.5 a second. It comes within 0.1 of the foot after 4.9 / 2.5 = 1.96
    // s, well inside the 200 frames (about 3.3 s) the loop allows.
    game::Escalator& esc = FlatEscalator({0, 0, 25}, {0, 0, 30}, 2.5f);
    CharacterStateMachine& rider = Rider(esc, {0, 0, 25});
    Vector3 last = rider.GetTransform().Position();
    // Both start at -1 for "not seen yet". The loop runs until framesAfter is set, which happens
    // on the first frame in another state.
    float withinTenthAt = -1;
    int framesAfter = -1;
    for (int frame = 1; frame <= 200 && framesAfter < 0; ++frame)
    {
        Frames(1);
        const Vector3 p = rider.GetTransform().Position();
        const float left = Vector3::Distance(p, esc.endPoint->Position());
        if (StateKey(rider) == "OnEsclator")
        {
            EXPECT_EQ(rider.GetObject().Layer(), 0) << "riders cannot be grabbed";
            EXPECT_TRUE(population->inMetroPopulation.empty());
            // Full steps of 2.5 / 60 are expected only while the rider is still outside the
            // arrival distance. The extra 1e-4 keeps float rounding at the boundary from demanding
            // one more.
            if (left > 0.1f + 1e-4f)
            {
                EXPECT_NEAR(Vector3::Distance(p, last), 2.5f * k_Frame, 1e-4f) << frame;
            }
            if (withinTenthAt < 0 && left <= 0.1f) withinTenthAt = static_cast<float>(frame) * k_Frame;
        }
        else
        {
            // Leaving the ride state before coming within a tenth fails here, before the unset -1
            // can enter the sum below.
            ASSERT_GT(withinTenthAt, 0);
            // Rounded rather than truncated, since the float division can land just under a whole
            // number of frames.
            framesAfter = static_cast<int>(
                std::lround((static_cast<float>(frame) * k_Frame - withinTenthAt) / k_Frame));
        }
        last = p;
    }
    // Frames are discrete: 117 frames leave 0.125 to go and 118 leave about 0.083, so the recorded
    // time is 118 / 60 = 1.967 s, within one frame of 1.96.
    EXPECT_NEAR(withinTenthAt, 1.96f, k_Frame);
    // One frame notices the arrival, the next one switches.
    EXPECT_EQ(framesAfter, 2);
    EXPECT_EQ(StateKey(rider), "Walking");
    EXPECT_EQ(rider.GetObject().Layer(), 6) << "grabbable as soon as it steps off";
    ASSERT_EQ(population->inMetroPopulation.size(), 1u);
    EXPECT_EQ(population->inMetroPopulation[0].Get(), &rider);
}

TEST_F(EscalatorTest, SpeedChangeDuringTheRideAppliesAtOnce)
{
    game::Escalator& esc = FlatEscalator({5, 0, 25}, {5, 0, 35}, 2);
    CharacterStateMachine& rider = Rider(esc, {5, 0, 25});
    Frames(10);
    const float z = rider.GetTransform().Position().z;
    esc.UpdateSpeed(6);
    Frames(1);
    // One frame at 6 covers 0.1, against 0.033 at the old speed of 2. The ten frames before moved
    // the rider about 0.33 of its 10 units, so the foot is still far off.
    EXPECT_NEAR(rider.GetTransform().Position().z - z, 6 * k_Frame, 1e-4f);
}

TEST_F(EscalatorTest, RiderFromTheTemplateStandsOnItsFirstStepFacingDown)
{
    SceneObject& escalator = EscalatorAt({-8, 0, 14});
    auto& esc = *escalator.GetComponent<game::Escalator>();
    CharacterStateMachine& rider = Passenger(esc.spawnPoint->Position());
    rider.escalator.Reset(&esc);
    rider.Init(rider._states->OnEscalator());
    Frames(1);
    // The tolerance leaves room for the downward travel of the frame that was just run.
    EXPECT_NEAR(rider.GetTransform().Position().y, esc.GetFirstStepPosition().y + 0.2f, 0.05f);
    EXPECT_EQ(rider.GetTransform().Forward(), esc.spawnPoint->Forward());
    // The ride moves the transform itself, so the agent stays off until the rider is on the
    // platform.
    EXPECT_FALSE(rider.Agent()->Enabled());
    ASSERT_TRUE(RunUntil([&] { return StateKey(rider) == "Walking"; }, 10));
    EXPECT_TRUE(rider.Agent()->IsOnNavMesh()) << "the foot is on the platform";
}

struct SpeedCase
{
    int listed;
    // Expected speed is 2 + 0.072 x listed, held within 1.6 to 7: 10 listed give 2.72, and 70 give
    // 7.04, cut to 7.
    float speed;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of SpeedCase.
void PrintTo(const SpeedCase& c, std::ostream* os)
{
    *os << c.listed << " listed";
}
class EscalatorSpeedTest : public EscalatorTest, public ::testing::WithParamInterface<SpeedCase>
{
};

TEST_P(EscalatorSpeedTest, ArrivalsSetEveryEscalatorsSpeedFromTheCount)
{
    // The two start at different speeds, so ending equal shows the value comes from the count and
    // not from what each had before.
    game::Escalator& a = FlatEscalator({0, 0, 25}, {0, 0, 30}, 2);
    game::Escalator& b = FlatEscalator({4, 0, 25}, {4, 0, 30}, 3);
    Frames(1); // escalators listen from their first frame
    for (int i = 0; i < GetParam().listed; ++i)
        game::PopulationManager::IncreasePopulation.Invoke(nullptr);
    EXPECT_NEAR(population->escalatorSpeed, GetParam().speed, 1e-4f);
    EXPECT_NEAR(a.speed, GetParam().speed, 1e-4f);
    EXPECT_NEAR(b.speed, GetParam().speed, 1e-4f);

    // Leaving recomputes the value but does not tell the escalators.
    const float before = a.speed;
    game::PopulationManager::DecreasePopulation.Invoke(nullptr);
    // One fewer is listed now: 70 drops to 69 and gives 6.968, while 90 drops to 89 and stays at
    // the cap of 7.
    EXPECT_NEAR(population->escalatorSpeed,
                std::clamp(2 + 0.072f * static_cast<float>(GetParam().listed - 1), 1.6f, 7.0f), 1e-4f);
    EXPECT_EQ(a.speed, before);
}

INSTANTIATE_TEST_SUITE_P(Counts, EscalatorSpeedTest,
                         ::testing::Values(SpeedCase{1, 2.072f}, SpeedCase{10, 2.72f}, SpeedCase{69, 6.968f},
                                           SpeedCase{70, 7}, SpeedCase{90, 7}));

TEST_F(EscalatorTest, StepsAnimationFollowsTheSpeed)
{
    game::Escalator& esc = FlatEscalator({0, 0, 25}, {0, 0, 30}, 2);
    Frames(1);
    EXPECT_FLOAT_EQ(esc.animation->Speed(), 2);
    esc.UpdateSpeed(4);
    EXPECT_FLOAT_EQ(esc.animation->Speed(), 2) << "the steps catch up at their next frame";
    Frames(1);
    EXPECT_FLOAT_EQ(esc.animation->Speed(), 4);
    EXPECT_FLOAT_EQ(esc.Currentspeed, 4);
}

TEST_F(EscalatorTest, DestroyedEscalatorStopsListening)
{
    game::Escalator& kept = FlatEscalator({0, 0, 25}, {0, 0, 30}, 2);
    game::Escalator& gone = FlatEscalator({4, 0, 25}, {4, 0, 30}, 2);
    Frames(1);
    // The listener list is static and shared by all escalators, so the test compares with a count
    // taken here instead of a fixed number.
    const std::size_t listening = game::Escalator::updateSpeed.Count();
    SceneObject::Destroy(&gone.GetObject());
    Frames(1);
    EXPECT_EQ(game::Escalator::updateSpeed.Count(), listening - 1);
    // With one arrival listed the speed is 2 + 0.072, so the remaining escalator still hears the
    // event after the other has left the list.
    game::PopulationManager::IncreasePopulation.Invoke(nullptr);
    EXPECT_NEAR(kept.speed, 2.072f, 1e-4f);
}

} // namespace
} // namespace passengers_test
