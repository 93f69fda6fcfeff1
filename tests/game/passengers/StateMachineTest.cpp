// The passenger's machine: the switch protocol, the transition table, and the record's own
// operations (Init, the target setter, random platform spots).
#include <string>
#include <vector>

#include "PassengerFixture.h"
#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/RigidBody.h"
#include "game/passengers/AiPhysicController.h"
#include "game/passengers/Escalator.h"
#include "game/trains/TrainController.h"
#include "game/trains/WagonCollider.h"

namespace passengers_test
{
namespace
{

// A state that logs its calls and, when told, switches to `next` from its check.
class RecordingState : public CharacterBaseState
{
public:
    // The log is kept by reference, so several states can write to one vector and the order of
    // their calls is visible; the vector must outlive the states.
    RecordingState(std::string name, CharacterStateMachine& ctx, std::vector<std::string>& log)
        : CharacterBaseState(ctx, *ctx._states), m_name(std::move(name)), m_log(log)
    {
    }
    // The current state's name is read at the moment of entry, which shows whether the machine has
    // already moved on or still holds the old state.
    void EnterState() override { m_log.push_back(m_name + ".enter, current " + CurrentName()); }
    void UpdateState() override
    {
        // Logged before the check, so a switch made by that check appears after it: "A.update",
        // "A.exit", then "B.enter".
        m_log.push_back(m_name + ".update");
        CheckSwitchState();
    }
    void ExitState() override { m_log.push_back(m_name + ".exit"); }
    void CheckSwitchState() override
    {
        // The base check has to run before the switch: the tests expect PreviousState to name the
        // state whose check ran last.
        CharacterBaseState::CheckSwitchState();
        if (next) SwitchState(next);
    }
    std::string CurrentName() const
    {
        // The cast gives null both when no state is current and when the current one is of another
        // type, so "other" stands for either.
        auto* current = dynamic_cast<RecordingState*>(_ctx->CurrentState());
        return current ? current->m_name : "other";
    }

    // Null means stay. The value is not cleared after a switch, so a state entered again would
    // switch away at its next check.
    CharacterBaseState* next = nullptr;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

using MachineTest = PassengerFixture;

TEST_F(MachineTest, SwitchLeavesTheOldStateBeforeEnteringTheNewOneAndTicksItFromTheNextFrame)
{
    CharacterStateMachine& people = Passenger({0, 0, 37});
    std::vector<std::string> log;
    RecordingState a("A", people, log), b("B", people, log);
    people.Init(&a);
    Frames(1);
    // The first state is already current when it is entered. A state reached by a switch is not,
    // as "B.enter, current A" below shows.
    ASSERT_EQ(log, (std::vector<std::string>{"A.enter, current A", "A.update"}));

    log.clear();
    // Set between frames, so the switch happens inside A's next update and the whole sequence
    // falls into one frame.
    a.next = &b;
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A.update", "A.exit", "B.enter, current A"}))
        << "the new state is entered while the old one is still current, and not ticked in that frame";
    EXPECT_EQ(people.CurrentState(), &b);
    EXPECT_EQ(people.PreviousState(), &a) << "the check records the state it ran in";

    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"B.update"}));
}

TEST_F(MachineTest, PassengerWithoutInitialStateIsNeverTicked)
{
    // Taken straight from the pool instead of through Passenger(), which would give it an initial
    // state.
    SceneObject* obj = pool->getObject(true, nullptr);
    auto& people = *obj->GetComponent<CharacterStateMachine>();
    obj->GetTransform().SetPosition({0, 0, 37});
    // These 360 frames are more than the 4 * 60 + 2 within which a waiting passenger starts to
    // walk, so a state that was running unnoticed would have shown itself by now.
    Frames(6 * 60);
    EXPECT_EQ(people.CurrentState(), nullptr);
    EXPECT_EQ(people.PreviousState(), nullptr) << "no check ever ran";
    EXPECT_FALSE(people.Animator()->GetBool("Idle"));
    EXPECT_FALSE(people.Agent()->HasPath()) << "nobody gave it somewhere to go";
}

TEST_F(MachineTest, FactoryKeepsOneObjectPerKey)
{
    CharacterStateMachine& people = Passenger({0, 0, 37});
    CharacterStateFactory& f = *people._states;
    // Keys are compared as text. "OnEsclator" has to be spelled the same way here and in the
    // transition table.
    const std::vector<std::pair<CharacterBaseState*, std::string_view>> states = {
        {f.Idle(), "Idle"},       {f.Walking(), "Walking"},
        {f.Waiting(), "Waiting"}, {f.OnEscalator(), "OnEsclator"},
        {f.InTrain(), "InTrain"}, {f.Throw(), "Throw"},
        {f.Wonder(), "Wonder"}};
    for (const auto& [state, key] : states)
    {
        ASSERT_NE(state, nullptr) << key;
        EXPECT_EQ(f.KeyOf(state), key);
    }
    // Asking twice must give the same pointer, because the other tests compare states by address.
    EXPECT_EQ(f.Walking(), f.Walking());
}

// --- the transition table ---

struct TransitionCase
{
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters and digits only.
    const char* name;
    // A key that PassengerIn can arrange; for a key it has no branch for, the passenger stays as
    // created and the check at its end fails.
    const char* from;
    const char* to;
    // Frames the switch may take once `trigger` ran (1: at the next frame).
    int withinFrames;
    // Runs once, after the start is arranged and before the first counted frame. It receives the
    // base fixture; Fixture() gives access to the train, wagon and holder.
    std::function<void(PassengerFixture&, CharacterStateMachine&)> trigger;
};
// GoogleTest finds this overload by argument type and prints "Walking -> Idle" for a case instead
// of its raw bytes.
void PrintTo(const TransitionCase& c, std::ostream* os)
{
    *os << c.from << " -> " << c.to;
}

// Serves both the TEST_P table and the TEST_F tests further down. The latter have no parameter, so
// they must not call GetParam.
class TransitionTest : public PassengerFixture, public ::testing::WithParamInterface<TransitionCase>
{
protected:
    void SetUp() override
    {
        train = &Scene().CreateObject("Train")->AddComponent<game::TrainController>();
        train->GetTransform().SetPosition({0, 0, 53});
        // The wagon is a child of the train at local zero, so it stands at (0, 0, 53), and its
        // inner spot, one unit higher, at (0, 1, 53).
        SceneObject* wagonObject = Scene().CreateObject("Wagon", &train->GetTransform());
        wagonObject->SetTag("Train");
        wagonObject->GetTransform().SetLocalPosition({0, 0, 0});
        wagon = &wagonObject->AddComponent<game::WagonCollider>();
        wagon->train.Reset(train);
        SceneObject* inside = Scene().CreateObject("Wagon Pos", &wagonObject->GetTransform());
        inside->GetTransform().SetLocalPosition({0, 1, 0});
        wagon->wagonpos.Reset(&inside->GetTransform());
        escalator = &EscalatorAt({8, 0, 14});
        holder = Scene().CreateObject("Holder");
        holder->GetTransform().SetPosition({2, 1.5f, 35});
    }

    // Brings a passenger at the platform's middle into `key`.
    CharacterStateMachine& PassengerIn(std::string_view key)
    {
        // Walking, Waiting and Wonder are given as the initial state. Idle, Throw and InTrain are
        // reached by the calls the game would make, since they depend on a holder, a force or a
        // wagon.
        CharacterStateMachine& p = Passenger({0, 0, 37});
        p.escalator.Reset(escalator->GetComponent<game::Escalator>());
        if (key == "Walking" || key == "Waiting" || key == "Wonder")
        {
            // The train has to stand before the first frame, or Wonder's own check would send the
            // passenger back to Waiting, as in the WonderTrainGone case.
            if (key == "Wonder") TrainStands(true);
            const StatePick pick = key == "Walking"  ? &CharacterStateFactory::Walking
                                   : key == "Wonder" ? &CharacterStateFactory::Wonder
                                                     : &CharacterStateFactory::Waiting;
            // `pick` is a pointer to a member function, so it is called on this passenger's
            // factory and yields the state object that this machine owns.
            p.Init(((*p._states).*pick)());
            Frames(1);
        }
        else if (key == "Idle")
        {
            // One frame lets the passenger enter its default state, so that the grab is answered
            // by a running state's check.
            Frames(1);
            p.OnSelectCharacter(&holder->GetTransform());
            Frames(1);
        }
        else if (key == "Throw" || key == "InTrain")
        {
            Frames(1);
            p.Thrown({0, 0.7f, 0}, 200, false);
            Frames(1);
            // InTrain goes on from Throw: a wagon touch moves a passenger there while it is
            // flying, the same step as the ThrowTouchesWagon case.
            if (key == "InTrain")
            {
                p.OnEnterToWagon(wagon);
                Frames(1);
            }
        }
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a reference.
        EXPECT_EQ(StateKey(p), key) << "arranging the start";
        return p;
    }

public:
    // Keeps the flag and the train pointer in step. A test that needs them to disagree, such as a
    // train that is leaving but still in the station, sets the level directly.
    void TrainStands(bool stands)
    {
        Level().isTrainInStation = stands;
        Level().SetOnStationTrain(stands ? train : nullptr);
    }

    game::TrainController* train = nullptr;
    game::WagonCollider* wagon = nullptr;
    SceneObject* escalator = nullptr;
    SceneObject* holder = nullptr;
};

TransitionTest& Fixture(PassengerFixture& f)
{
    // The cast is unchecked. It holds because the triggers are called only from tests of
    // TransitionTest, with that test as the argument.
    return static_cast<TransitionTest&>(f);
}

TEST_P(TransitionTest, SwitchesByTheFirstRuleThatHolds)
{
    const TransitionCase& c = GetParam();
    CharacterStateMachine& people = PassengerIn(c.from);
    c.trigger(*this, people);
    int frames = 0;
    // Stops at the first change of state, so passing through a wrong state fails even if the right
    // one would follow. `withinFrames` is only an upper limit; an earlier switch passes too.
    while (StateKey(people) == c.from && frames < c.withinFrames)
    {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(std::string(StateKey(people)), c.to) << "after " << frames << " frame(s)";
}

void Grab(PassengerFixture& f, CharacterStateMachine& p)
{
    p.OnSelectCharacter(&Fixture(f).holder->GetTransform());
}
// The passenger is only told about the throw here; the table expects the change of state at the
// next frame.
void Knock(PassengerFixture&, CharacterStateMachine& p)
{
    p.Thrown({0, 0.7f, 0.05f}, 200, false);
}
// For the cases where time alone brings the switch: a wait or a notice that ends, a body that
// comes to rest.
void Nothing(PassengerFixture&, CharacterStateMachine&) {}

// Cases with two events pin down which rule wins. A walking passenger that is knocked and grabbed
// becomes Idle, while an idle one that is released and flung goes to Throw. Timed cases get a
// frame limit with some room, such as 4 * 60 + 2 for the end of the wait.
const TransitionCase k_Transitions[] = {
    {"WalkingGrabbed", "Walking", "Idle", 1, Grab},
    {"WalkingGrabbedAndKnocked", "Walking", "Idle", 1,
     [](PassengerFixture& f, CharacterStateMachine& p)
     {
         // The knock comes first, so this also shows that a later grab is not lost to a throw
         // already asked for.
         Knock(f, p);
         Grab(f, p);
     }},
    {"WalkingReachesItsTarget", "Walking", "Waiting", 1,
     [](PassengerFixture&, CharacterStateMachine& p) {
         // Placed 0.6 beside the target instead of on it, so arriving has to allow at least that
         // distance.
         p.GetTransform().SetPosition(p.TargetPosition() + Vector3{0.6f, 0, 0});
     }},
    {"WalkingKnocked", "Walking", "Throw", 1, Knock},
    {"WalkingRunnerSeesNoTrain", "Walking", "Waiting", 1,
     [](PassengerFixture&, CharacterStateMachine& p) { p.SeeTrain = true; }},
    {"WaitingGrabbed", "Waiting", "Idle", 1, Grab},
    {"WaitingKnocked", "Waiting", "Throw", 1, Knock},
    {"WaitingWaitEnds", "Waiting", "Walking", 4 * 60 + 2, Nothing},
    {"IdleFlung", "Idle", "Throw", 1, Knock},
    {"IdleReleased", "Idle", "Walking", 1,
     [](PassengerFixture&, CharacterStateMachine& p) { p.OnReleaseCharacter(); }},
    {"IdleReleasedAndFlung", "Idle", "Throw", 1,
     [](PassengerFixture& f, CharacterStateMachine& p)
     {
         // Both requests fall before the same check. A release alone would lead to Walking, so the
         // fling has to be tested first.
         p.OnReleaseCharacter();
         Knock(f, p);
     }},
    {"WonderTrainGone", "Wonder", "Waiting", 1,
     [](PassengerFixture& f, CharacterStateMachine&) { Fixture(f).TrainStands(false); }},
    {"WonderGrabbed", "Wonder", "Idle", 1, Grab},
    {"WonderNoticeEnds", "Wonder", "Walking", 33, Nothing},
    {"ThrowTouchesWagon", "Throw", "InTrain", 1,
     [](PassengerFixture& f, CharacterStateMachine& p) { p.OnEnterToWagon(Fixture(f).wagon); }},
    {"ThrowComesToRest", "Throw", "Walking", 12 * 60, Nothing},
    {"InTrainLeftAtTheEndOfTheLine", "InTrain", "OnEsclator", 1,
     [](PassengerFixture&, CharacterStateMachine& p) { p.SetIsInWagon(false); }},
};

// The generator replaces the default numeric suffix, so a failing case is reported by name, for
// example ".../WalkingKnocked".
INSTANTIATE_TEST_SUITE_P(Table, TransitionTest, ::testing::ValuesIn(k_Transitions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransitionTest, WaitingPassengerNoticesATrainOnlyWhenItsChanceIsAbove085)
{
    // Seeds whose first draw lands on either side of the threshold.
    std::uint32_t above = 0, below = 0;
    // Zero means no seed found yet, which is why the search starts at 1. A later seed on the same
    // side replaces the earlier one; either serves equally well.
    for (std::uint32_t seed = 1; !above || !below; ++seed)
    {
        engine::Random::InitState(seed);
        // Must draw in the same way as Waiting does on entry, or the seed would not predict what
        // the passenger gets.
        const float chance = engine::Random::Range(0.0f, 1.0f);
        (chance > 0.85f ? above : below) = seed;
    }
    for (const auto& [seed, notices] : {std::pair{above, true}, std::pair{below, false}})
    {
        // The train is away while the passenger enters Waiting, so the chance is drawn first and
        // only then put to the test by the arriving train.
        TrainStands(false);
        CharacterStateMachine& people = Passenger({notices ? -5.0f : 5.0f, 0, 37});
        // Seeded after the passenger is made, so that anything drawn while making it cannot shift
        // the sequence.
        engine::Random::InitState(seed);
        Frames(1); // Waiting draws its chance on entry
        ASSERT_EQ(StateKey(people), "Waiting");
        TrainStands(true);
        Frames(1);
        EXPECT_EQ(StateKey(people), notices ? "Wonder" : "Waiting") << "seed " << seed;
        TrainStands(false);
    }
}

TEST_F(TransitionTest, RunnerStopsWhereItIsWhenTheTrainLeaves)
{
    CharacterStateMachine& people = PassengerIn("Wonder");
    ASSERT_TRUE(RunUntil([&] { return StateKey(people) == "Walking"; }, 1));
    EXPECT_TRUE(people.SeeTrain);
    EXPECT_EQ(people.Agent()->Speed(), people.RunSpeed());
    EXPECT_TRUE(people.Animator()->GetBool("Run"));
    // Some running time, but too little to arrive; otherwise stopping at the target would look the
    // same as stopping because the train left.
    Frames(10);
    TrainStands(false);
    // Read before the frame that stops the runner, so the distance is measured to the place it was
    // running to.
    const Vector3 target = people.TargetPosition();
    Frames(1);
    EXPECT_EQ(StateKey(people), "Waiting");
    EXPECT_FALSE(people.SeeTrain);
    // A squared distance of 0.5 is about 0.71 units, more than the 0.6 at which the table counts a
    // walker as arrived (0.36 squared).
    EXPECT_GT((people.GetTransform().Position() - target).SqrMagnitude(), 0.5f) << "far from its target";
}

TEST_F(TransitionTest, MarkerShowsForHalfASecondOfNotice)
{
    CharacterStateMachine& people = PassengerIn("Wonder");
    EXPECT_TRUE(people.warningObject->ActiveSelf());
    // Ends Wonder early while the marker's time is still running. The marker must go by its own
    // timer and not by the state.
    TrainStands(false);
    Frames(1);
    EXPECT_EQ(StateKey(people), "Waiting") << "back at once, notice over or not";
    EXPECT_TRUE(people.warningObject->ActiveSelf());
    // With the one frame in PassengerIn and the one above, 32 frames have passed since Wonder was
    // entered.
    Frames(30);
    EXPECT_FALSE(people.warningObject->ActiveSelf());
}

TEST_F(TransitionTest, NoticeEndingAfterTheTrainStartedToLeaveKeepsThePassengerWondering)
{
    CharacterStateMachine& people = PassengerIn("Wonder");
    // Only the train pointer is cleared. The flag stays true, so the rule that leaves Wonder when
    // the train is gone does not apply yet.
    Level().SetOnStationTrain(nullptr); // leaving, still in the station
    // Longer than the 33 frames in which the notice ends in the table, so the notice is over, yet
    // without a train to run to no run begins.
    Frames(40);
    EXPECT_EQ(StateKey(people), "Wonder");
    EXPECT_FALSE(people.warningObject->ActiveSelf());
    EXPECT_FALSE(people.SeeTrain);
    Level().isTrainInStation = false;
    Frames(1);
    EXPECT_EQ(StateKey(people), "Waiting");
}

TEST_F(TransitionTest, PassengerGrabbedDuringTheNoticeStillGetsItsRun)
{
    CharacterStateMachine& people = PassengerIn("Wonder");
    // Well inside the notice, so the grab takes the passenger out of Wonder before the notice has
    // ended.
    Frames(10);
    Grab(*this, people);
    Frames(1);
    ASSERT_EQ(StateKey(people), "Idle");
    // Brings the total to 42 frames, past the end of the notice. The run is prepared although the
    // passenger is now Idle, so the end of the notice must not depend on the current state.
    Frames(30);
    EXPECT_TRUE(people.SeeTrain);
    EXPECT_EQ(people.Agent()->Speed(), people.RunSpeed());
    EXPECT_LE(Vector3::Distance(people.TargetPosition(), train->GetTransform().Position()), 20.5f)
        << "a spot near the standing train";
}

TEST_F(TransitionTest, RunnerThatArrivesWhileTheTrainStaysIsStoppedOnItsNextWalk)
{
    CharacterStateMachine& people = PassengerIn("Wonder");
    ASSERT_TRUE(RunUntil([&] { return StateKey(people) == "Walking"; }, 1));
    // Put on its target while the train still stands, so Waiting is reached by arriving and not by
    // the train's departure.
    people.GetTransform().SetPosition(people.TargetPosition());
    Frames(1);
    ASSERT_EQ(StateKey(people), "Waiting");
    EXPECT_TRUE(people.SeeTrain) << "arriving does not clear it";
    // The train goes while the passenger waits. Nothing reacts until the next walk, where the
    // SeeTrain flag left over meets an empty station and the rule of WalkingRunnerSeesNoTrain
    // applies.
    TrainStands(false);
    ASSERT_TRUE(RunUntil([&] { return StateKey(people) != "Waiting"; }, 5));
    EXPECT_EQ(StateKey(people), "Walking");
    Frames(1);
    EXPECT_EQ(StateKey(people), "Waiting") << "the walk is cut short at once";
    EXPECT_FALSE(people.SeeTrain);
}

// --- the record ---

TEST_F(MachineTest, InitPlacesOnlyEscalatorRiders)
{
    SceneObject& escalator = EscalatorAt({8, 0, 14});
    // A turn of 30 degrees makes a rotation taken from the escalator differ from the zero that an
    // unplaced passenger keeps.
    escalator.GetTransform().SetEulerAngles({0, 30, 0});
    auto* esc = escalator.GetComponent<game::Escalator>();
    const Vector3 start{8, 6, 14};

    CharacterStateMachine& waiting = Passenger(start);
    waiting.escalator.Reset(esc);
    EXPECT_EQ(waiting.InitialState, waiting._states->Waiting());
    EXPECT_EQ(waiting.GetTransform().Position(), start);
    EXPECT_EQ(waiting.GetTransform().EulerAngles(), Vector3::Zero());
    EXPECT_EQ(waiting.stairLastPos, Vector3::Zero());

    // Made as a waiting passenger first and given the rider's state only after its escalator is
    // set, because the placement takes the rotation and stairLastPos from that escalator.
    CharacterStateMachine& rider = Passenger(start, &CharacterStateFactory::Waiting);
    rider.escalator.Reset(esc);
    rider.Init(rider._states->OnEscalator());
    const Vector3 placed = rider.GetTransform().Position();
    EXPECT_EQ(rider.InitialState, rider._states->OnEscalator());
    EXPECT_FLOAT_EQ(placed.x, start.x);
    EXPECT_FLOAT_EQ(placed.y, start.y);
    // Only z may move, by up to 0.5 either way; x and y have to stay at the start.
    EXPECT_LE(std::abs(placed.z - start.z), 0.5f);
    EXPECT_NEAR(rider.GetTransform().EulerAngles().y, 30, 1e-3f);
    EXPECT_EQ(rider.stairLastPos, esc->endPoint->Position());
}

TEST_F(MachineTest, SettingTheSameTargetLeavesTheAgentAlone)
{
    CharacterStateMachine& people = Passenger({0, 0, 37});
    Frames(1);
    engine::NavAgent& agent = *people.Agent();
    const Vector3 target{3, 0.1f, 40};
    people.SetTargetPosition(target);
    EXPECT_TRUE(agent.Enabled());
    // The agent's destination is checked with a tolerance, while TargetPosition, further down,
    // must return exactly the value that was set.
    EXPECT_NEAR(agent.Destination().x, 3, 0.05f);
    EXPECT_NEAR(agent.Destination().z, 40, 0.05f);

    // Switched off by hand as a probe: setting a target turns the agent on, so an agent that stays
    // off proves the call did nothing.
    agent.SetEnabled(false);
    // Near 40 neighbouring floats are about 3.8e-6 apart, so 40 + 1e-6 rounds back to 40 and the
    // target equals the old one.
    people.SetTargetPosition(target + Vector3{0, 0, 1e-6f});
    EXPECT_FALSE(agent.Enabled()) << "an equal value changes nothing";

    people.SetTargetPosition({-4, 0.1f, 30});
    EXPECT_TRUE(agent.Enabled());
    EXPECT_NEAR(agent.Destination().x, -4, 0.05f);
    EXPECT_EQ(people.TargetPosition(), (Vector3{-4, 0.1f, 30}));
}

TEST_F(MachineTest, RandomPositionStaysOnThePlatform)
{
    CharacterStateMachine& people = Passenger({0, 0, 37});
    // The starting values lie outside the allowed area on the opposite side, so the first sample
    // replaces them all.
    float minX = 100, maxX = -100, minZ = 100, maxZ = -100;
    for (int i = 0; i < 2000; ++i)
    {
        const Vector3 p = people.GetRandomPosition();
        ASSERT_GE(p.x, -16);
        ASSERT_LE(p.x, 16);
        ASSERT_GE(p.z, 24);
        ASSERT_LE(p.z, 50);
        ASSERT_NEAR(p.y, 0, 0.3f) << "on the walkable surface";
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    // The bounds inside the loop would also hold for one fixed spot. These checks make sure the
    // samples spread over nearly the whole platform.
    EXPECT_LT(minX, -10);
    EXPECT_GT(maxX, 10);
    EXPECT_LT(minZ, 28);
    EXPECT_GT(maxZ, 46);
}

TEST_F(MachineTest, RandomPositionFallsBackToTheGridWithoutAWalkableMesh)
{
    CharacterStateMachine& people = Passenger({0, 0, 37});
    // Cleared only after the passenger exists, so its creation still finds a mesh and just the
    // random positions have to do without.
    rt.Module<engine::NavigationWorld>().Clear();
    bool sawMinX = false, sawMaxX = false, sawMinZ = false, sawMaxZ = false;
    for (int i = 0; i < 2000; ++i)
    {
        const Vector3 p = people.GetRandomPosition();
        // Equal to its own floor means a whole number: the fallback picks grid points, ten values
        // in x (-5 to 4) and 26 in z (24 to 49).
        ASSERT_EQ(p.x, std::floor(p.x));
        ASSERT_EQ(p.z, std::floor(p.z));
        ASSERT_GE(p.x, -5);
        ASSERT_LE(p.x, 4);
        ASSERT_GE(p.z, 24);
        ASSERT_LE(p.z, 49);
        ASSERT_FLOAT_EQ(p.y, -0.9f);
        // If the draws are even, each edge of z comes up about 77 times in 2000, so a flag that
        // stays false points to a wrong range and not to bad luck.
        sawMinX |= p.x == -5, sawMaxX |= p.x == 4, sawMinZ |= p.z == 24, sawMaxZ |= p.z == 49;
    }
    EXPECT_TRUE(sawMinX && sawMaxX && sawMinZ && sawMaxZ) << "both ends of both ranges come up";
}

TEST_F(MachineTest, SecondWagonBeforeTheNextFlingIsIgnored)
{
    CharacterStateMachine& people = Passenger({0, 0, 37});
    std::vector<game::WagonCollider*> wagons;
    // The wagons differ in x only, so the passenger's place in the train tells which of them it
    // took.
    for (float x : {0.0f, 10.0f})
    {
        SceneObject* w = Scene().CreateObject("Wagon");
        SceneObject* inside = Scene().CreateObject("Wagon Pos", &w->GetTransform());
        inside->GetTransform().SetPosition({x, 1.2f, 53});
        auto& wagon = w->AddComponent<game::WagonCollider>();
        wagon.wagonpos.Reset(&inside->GetTransform());
        wagons.push_back(&wagon);
    }
    people.OnEnterToWagon(wagons[0]);
    // No frame runs between the two calls, so the first wagon has to be kept by the call itself
    // and not by a change of state.
    people.OnEnterToWagon(wagons[1]);
    EXPECT_EQ(people.enteredWagon.Get(), wagons[0]);
    // The place in the train is one unit above the wagon's inner spot: 1.2 + 1 = 2.2.
    EXPECT_EQ(people.InTrainPosition(), (Vector3{0, 2.2f, 53}));
    EXPECT_TRUE(people.IsTriggeredWithTrain());
}

TEST_F(MachineTest, GrabbableLayerWhateverTheLayerWas)
{
    CharacterStateMachine& people = Passenger({0, 0, 37});
    // Includes 0 and 6, the two results themselves, so the setter has to assign the layer outright
    // and not toggle it.
    for (int before : {0, 3, 6, 8})
    {
        people.GetObject().SetLayer(before);
        people.SetCharacterGrabbable(false);
        EXPECT_EQ(people.GetObject().Layer(), 0);
        people.SetCharacterGrabbable(true);
        EXPECT_EQ(people.GetObject().Layer(), 6);
    }
}

TEST_F(MachineTest, WalkFlagFollowsTheAgentSpeed)
{
    struct Case
    {
        float speed;
        bool walk, run;
    };
    float x = -12;
    // Speed 7 lies between the other two and sets neither flag, so the flags answer to particular
    // speeds and not to a threshold.
    for (const Case c : {Case{5, true, false}, Case{10, false, true}, Case{7, false, false}})
    {
        // The step is added before use, so the passengers stand apart at x = -6, 0 and 6.
        CharacterStateMachine& people = Passenger({x += 6, 0, 37}, &CharacterStateFactory::Walking);
        people.Agent()->SetSpeed(c.speed);
        Frames(1);
        ASSERT_EQ(StateKey(people), "Walking");
        EXPECT_EQ(people.Animator()->GetBool("Walk"), c.walk) << c.speed;
        EXPECT_EQ(people.Animator()->GetBool("Run"), c.run) << c.speed;
    }
}

TEST_F(MachineTest, GrabbedBeforeTheWaitEndsTheAgentStaysOff)
{
    CharacterStateMachine& people = Passenger({0, 0, 37});
    SceneObject* holder = Scene().CreateObject("Holder");
    Frames(1);
    people.OnSelectCharacter(&holder->GetTransform());
    // These 300 frames go past the point where a wait ends, which for a held passenger must
    // neither start a walk nor turn the agent on.
    Frames(5 * 60);
    EXPECT_EQ(StateKey(people), "Idle");
    EXPECT_FALSE(people.Agent()->Enabled());
    EXPECT_EQ(people.GetTransform().Parent(), &holder->GetTransform());

    people.OnReleaseCharacter();
    Frames(1);
    EXPECT_EQ(StateKey(people), "Walking");
    EXPECT_TRUE(people.Agent()->Enabled());
    EXPECT_FALSE(people.IsGrabbed());
    // The release has to detach the passenger from the holder as well, or it would go on moving
    // with it.
    EXPECT_EQ(people.GetTransform().Parent(), nullptr);
}

} // namespace
} // namespace passengers_test
