// The passenger's body: knocks between passengers, ragdoll flights that hold together, boarding
// through a thin wagon trigger at any speed, getting up, and leaving the station when a flight
// ends off the platform.
#include <algorithm>
#include <vector>

#include "PassengerFixture.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/TrailRenderer.h"
#include "game/passengers/AiPhysicController.h"
#include "game/passengers/EmotionManager.h"
#include "game/passengers/Escalator.h"
#include "game/trains/TrainController.h"
#include "game/trains/WagonCollider.h"

namespace passengers_test
{
namespace
{

// Distance between each joint's two anchor points, which start together.
class JointGaps
{
public:
    // Must be built while the doll is still whole, because the positions at this moment are the
    // reference for later gaps. Every joint found needs a connected body, as it is used without a
    // check.
    explicit JointGaps(const CharacterStateMachine& people)
    {
        std::vector<engine::Joint*> joints;
        people.GetObject().GetComponentsInChildren(joints);
        for (engine::Joint* j : joints)
        {
            // The anchor's world point is stored in the other body's local space. While the joint
            // holds, both sides map to the same world point and the gap is 0; if the other body
            // alone slides 1 unit away, the gap is 1.
            const Vector3 world = j->GetTransform().TransformPoint(j->anchor);
            const engine::Transform& other = j->connectedBody->GetTransform();
            m_links.push_back({j, &other, other.InverseTransformPoint(world)});
        }
    }
    float Widest() const
    {
        // With no joints this stays 0 and would pass any upper limit, so a test can check Count()
        // to be sure something was measured.
        float widest = 0;
        for (const Link& l : m_links)
            widest =
                std::max(widest, Vector3::Distance(l.joint->GetTransform().TransformPoint(l.joint->anchor),
                                                   l.other->TransformPoint(l.otherLocal)));
        return widest;
    }
    std::size_t Count() const { return m_links.size(); }

private:
    // Bare pointers into the passenger's objects: a JointGaps must not be used after those are
    // destroyed.
    struct Link
    {
        engine::Joint* joint;
        const engine::Transform* other;
        Vector3 otherLocal;
    };
    std::vector<Link> m_links;
};

using BodyTest = PassengerFixture;

// The held flags set the scene up; the knocked flags are the expected outcome for the same two
// passengers.
struct KnockCase
{
    const char* name;
    bool firstHeld, secondHeld;
    bool firstKnocked, secondKnocked;
};
void PrintTo(const KnockCase& c, std::ostream* os)
{
    *os << c.name;
}
class KnockTest : public PassengerFixture, public ::testing::WithParamInterface<KnockCase>
{
};

TEST_P(KnockTest, OnlyAHeldPassengerKnocksABystander)
{
    const KnockCase& c = GetParam();
    SceneObject* holder = Scene().CreateObject("Holder");
    CharacterStateMachine& first = Passenger({0, 0, 37});
    // At 0.7 units apart the two bodies touch, with nobody moving.
    CharacterStateMachine& second = Passenger({0.7f, 0, 37});
    // Selection comes before the first frame, so a held passenger is already held when contact is
    // first noticed. The next test covers the opposite order, where contact comes first and no
    // knock follows.
    if (c.firstHeld) first.OnSelectCharacter(&holder->GetTransform());
    if (c.secondHeld) second.OnSelectCharacter(&holder->GetTransform());
    Frames(2);
    for (const auto& [people, knocked] :
         {std::pair{&first, c.firstKnocked}, std::pair{&second, c.secondKnocked}})
    {
        // Without a knock the state still depends on the hand: a held passenger is Idle, a
        // bystander goes on Waiting.
        EXPECT_EQ(StateKey(*people), knocked ? "Throw" : (people->IsGrabbed() ? "Idle" : "Waiting"));
        if (!knocked) continue;
        EXPECT_FLOAT_EQ(people->m_AppliedForceAmount, 200);
        // The neighbours stand side by side along x, yet the push has almost no x part: it goes up
        // and slightly along z, not away from the one who bumped.
        EXPECT_LE(std::abs(people->m_AppliedForceDirection.x), 0.1f);
        EXPECT_FLOAT_EQ(people->m_AppliedForceDirection.y, 0.7f);
        EXPECT_FLOAT_EQ(people->m_AppliedForceDirection.z, 0.05f);
        EXPECT_FALSE(people->trail->Enabled()) << "knocks draw no trail";
    }
}

// The first two cases are mirror images, so the order in which the passengers were made can't
// decide who flies. The last argument turns the case name into the test name, which must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(Pairs, KnockTest,
                         ::testing::Values(KnockCase{"HeldTouchesBystander", true, false, false, true},
                                           KnockCase{"BystanderTouchesHeld", false, true, true, false},
                                           KnockCase{"TwoHeld", true, true, false, false},
                                           KnockCase{"TwoBystanders", false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, PickingUpBesideABystanderKnocksNobodyButCarryingIntoOneDoes)
{
    SceneObject* holder = Scene().CreateObject("Holder");
    CharacterStateMachine& held = Passenger({0, 0, 37});
    CharacterStateMachine& beside = Passenger({0.7f, 0, 37});
    CharacterStateMachine& further = Passenger({4, 0, 37});
    // These frames let the touch between the first two be registered before the pick-up; without
    // them it would count as a new contact.
    Frames(2);
    held.OnSelectCharacter(&holder->GetTransform());
    Frames(2);
    EXPECT_EQ(StateKey(beside), "Waiting") << "it was touching before the pick-up, not bumped into";
    // Moving the holder by 3.3 takes the held passenger from x 0 to 3.3, which is 0.7 short of the
    // one standing at 4: the touching distance again.
    holder->GetTransform().SetPosition({3.3f, 0, 0});
    Frames(2);
    EXPECT_EQ(StateKey(further), "Throw");
    EXPECT_EQ(StateKey(beside), "Waiting");
}

TEST_F(BodyTest, KnockedPassengerFliesComesToRestAndRunsOff)
{
    CharacterStateMachine& people = Passenger({0, 0, 37});
    Frames(1);
    // Taken after a frame and before the throw, while the parts are in their places.
    const JointGaps gaps(people);
    ASSERT_GE(gaps.Count(), 3u);
    auto& body = *people.physicController->forceTargetRigidBody;
    // Straight up: at the top of the hop the body is slower than the rest speed for a moment.
    people.Thrown({0, 0.7f, 0.05f}, 200, false);
    Frames(1);
    ASSERT_EQ(StateKey(people), "Throw");
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_EQ(people.GetObject().Layer(), 0) << "nobody grabs a flying passenger";
    EXPECT_FALSE(people.Animator()->Enabled());

    float highest = 0, widestGap = 0;
    bool stayedOut = true;
    // The condition doubles as the sampler: each evaluation updates the highest point and the
    // widest gap before it answers. `stayedOut` can only go from true to false, so one inactive
    // moment is remembered.
    const bool rested = RunUntil(
        [&]
        {
            highest = std::max(highest, body.GetTransform().Position().y);
            widestGap = std::max(widestGap, gaps.Widest());
            stayedOut &= people.GetObject().ActiveSelf();
            return StateKey(people) != "Throw";
        },
        10);
    ASSERT_TRUE(rested) << "still flying at " << body.GetTransform().Position().y;
    EXPECT_TRUE(stayedOut) << "the top of the hop is not taken for coming to rest";
    EXPECT_GT(highest, 2.0f) << "the knock lifts it";
    // In flight the joints may stretch a little, up to 0.15; once the passenger is up, the limit
    // further down is 0.01.
    EXPECT_LT(widestGap, 0.15f) << "the doll holds together";
    EXPECT_EQ(StateKey(people), "Walking");
    EXPECT_LT(body.GetTransform().Position().y, 0.5f) << "it got up on the floor";
    // From here on the flight has to be undone in full: physics lets go of the body, the agent is
    // on the mesh at run speed, the animator is on again, and layer 6 replaces the 0 it had in the
    // air.
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_TRUE(people.Agent()->IsOnNavMesh());
    EXPECT_EQ(people.Agent()->Speed(), people.RunSpeed());
    EXPECT_TRUE(people.Animator()->GetBool("Run"));
    EXPECT_TRUE(people.Animator()->Enabled());
    EXPECT_EQ(people.GetObject().Layer(), 6);
    EXPECT_FALSE(people.IsThrown());
    EXPECT_LT(gaps.Widest(), 0.01f) << "the parts are back in their places";
}

TEST_F(BodyTest, SecondKnockInFlightOnlyReplacesTheStoredForce)
{
    CharacterStateMachine& people = Passenger({0, 0, 37});
    Frames(1);
    people.Thrown({0, 0.7f, 0.05f}, 200, false);
    Frames(3);
    ASSERT_EQ(StateKey(people), "Throw");
    auto& body = *people.physicController->forceTargetRigidBody;
    // Velocity is compared across the second knock, which is harder and points elsewhere. The
    // limit of 5 leaves room for one frame of ordinary flight, not for a new push.
    const Vector3 before = body.Velocity();
    people.Thrown({-1, 1, 0}, 400, true);
    Frames(1);
    EXPECT_LT((body.Velocity() - before).Magnitude(), 5.0f) << "no second velocity change";
    EXPECT_FLOAT_EQ(people.m_AppliedForceAmount, 400);
    // The first knock asked for no trail and the second did, so the trail follows the latest call
    // even though the motion doesn't.
    EXPECT_TRUE(people.trail->Enabled());
    ASSERT_TRUE(RunUntil([&] { return StateKey(people) == "Walking"; }, 10));
    EXPECT_FALSE(people.IsThrown()) << "cleared when the flight ends";
}

// The parameter is the z of the wagon; the passenger starts at z 36, so the flights are about 2
// and 17 units long.
class BoardingTest : public PassengerFixture, public ::testing::WithParamInterface<float>
{
protected:
    // A train with one wagon whose boarding trigger is a thin wall across the flight at z.
    game::WagonCollider& Wagon(float z)
    {
        auto& train = Scene().CreateObject("Train")->AddComponent<game::TrainController>();
        SceneObject* wagonObject = Scene().CreateObject("Wagon", &train.GetTransform());
        wagonObject->SetTag("Train");
        wagonObject->GetTransform().SetPosition({0, 0, z});
        // The wall is 0.2 deep and reaches from y 0.2 to 3.6 (1.9 plus or minus half of 3.4). A
        // body that covers more than 0.2 in one step can be in front of it before the step and
        // behind it after, without ever overlapping it.
        auto& trigger = wagonObject->AddComponent<engine::BoxCollider>();
        trigger.isTrigger = true;
        trigger.center = {0, 1.9f, 0};
        trigger.size = {10, 3.4f, 0.2f};
        auto& wagon = wagonObject->AddComponent<game::WagonCollider>();
        SceneObject* inside = Scene().CreateObject("Wagon Pos", &wagonObject->GetTransform());
        // SetPosition takes world coordinates, so z is added here although the object is a child
        // of the wagon. The place lies 0.3 behind the wall's middle.
        inside->GetTransform().SetPosition({0, 1.0f, z + 0.3f});
        wagon.wagonpos.Reset(&inside->GetTransform());
        train.wagons.emplace_back(&wagon);
        return wagon;
    }
};

TEST_P(BoardingTest, FlungPassengerBoardsThroughAThinWagonTriggerAndHoldsTogether)
{
    const float wagonZ = GetParam();
    game::WagonCollider& wagon = Wagon(wagonZ);
    auto& train = *wagon.GetComponentInParent<game::TrainController>();
    CharacterStateMachine& people = Passenger({0, 0, 36});
    Frames(1);
    const JointGaps gaps(people);
    // Almost level and straight at the wagon, five times the force of a knock.
    people.Thrown({0, 0.05f, 1}, 1000, true);
    EXPECT_TRUE(people.trail->Enabled());
    float widestGap = 0;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            widestGap = std::max(widestGap, gaps.Widest());
            return StateKey(people) == "InTrain";
        },
        2))
        << "flew past at z " << people.physicController->forceTargetRigidBody->GetTransform().Position().z;
    // Looser than the 0.15 of the hop, as this flight is far faster and stops abruptly.
    EXPECT_LT(widestGap, 0.3f);
    EXPECT_TRUE(people.IsInWagon());
    // Boarding has to agree in several places: the passenger's state, the train's list and the
    // parent in the hierarchy. An entry in the list alone would not carry the passenger along with
    // the wagon.
    ASSERT_EQ(train.peopleInWagon.size(), 1u);
    EXPECT_EQ(train.peopleInWagon[0].Get(), &people);
    EXPECT_EQ(people.GetTransform().Parent(), wagon.wagonpos.Get());
    EXPECT_NEAR(people.GetTransform().Position().y, 2.0f, 1e-4f) << "wagon floor height whatever the flight";
    EXPECT_FALSE(people.trail->Enabled());
    EXPECT_TRUE(people.physicController->forceTargetRigidBody->IsKinematic());

    // At the end of the line the wagon gives it back; its next hand-out rides down, whatever Init said.
    wagon.EmptyWagon();
    // Inactive means free for the pool; were it still active, the request below would get another
    // instance and the rest would test a fresh passenger.
    ASSERT_FALSE(people.GetObject().ActiveSelf());
    SceneObject& escalator = EscalatorAt({9, 0, 14});
    CharacterStateMachine& again =
        Passenger(escalator.GetComponent<game::Escalator>()->spawnPoint->Position());
    ASSERT_EQ(&again, &people) << "the first free instance";
    // The escalator is set before the next frame, by the end of which the passenger must be riding
    // it.
    again.escalator.Reset(escalator.GetComponent<game::Escalator>());
    Frames(1);
    EXPECT_EQ(StateKey(again), "OnEsclator");
    // The passenger stands 0.2 above the first step; the tolerance covers the movement within the
    // frame.
    EXPECT_NEAR(again.GetTransform().Position().y, again.escalator->GetFirstStepPosition().y + 0.2f, 0.05f);
    EXPECT_EQ(again.GetObject().Layer(), 0);
}

// Just beyond the start (reached within the first 0.1 s of the flight) and across the platform.
INSTANTIATE_TEST_SUITE_P(WagonDistance, BoardingTest, ::testing::Values(38.0f, 53.0f),
                         [](const auto& info)
                         { return info.param < 40 ? std::string("Near") : std::string("Far"); });

// Follows one pooled passenger through a whole round: out of the station, back to the pool, out
// again and down the escalator.
TEST_F(BodyTest, PassengerThatComesDownOffThePlatformLeavesAndRidesDownNextTime)
{
    prefs.store->SetFloat(game::SaveManager::k_Satisfaction, 96);
    game::AISpawner& spawner = Spawner(50, 0.01f, 0.01f);
    Frames(1);
    // Two passengers are needed: one is thrown while the other stays, so a correct count drops
    // from 2 to 1 and a reset to 0 would be noticed.
    ASSERT_EQ(Active(), 2);
    ASSERT_EQ(population->inMetroPopulation.size(), 2u);
    auto& people = *population->inMetroPopulation[0];
    // Placed at z 45 so that a throw along z carries it past 50, where it comes down off the
    // platform.
    people.GetTransform().SetPosition({0, 0, 45});
    Frames(1);

    people.Thrown({0, 0.05f, 1}, 1000, true);
    ASSERT_TRUE(RunUntil([&] { return !people.GetObject().ActiveSelf(); }, 15)) << "given back to the pool";
    EXPECT_GT(people.GetTransform().Position().z, 50) << "came down beyond the platform";
    // The list and the counter are kept separately, so both are checked for having lost exactly
    // one.
    EXPECT_EQ(population->inMetroPopulation.size(), 1u);
    EXPECT_EQ(population->inGamePeople, 1);

    // The next hand-out is the same instance; it starts on its escalator.
    spawner.SpawnNewCharacter();
    // Being the same object, it could still carry traces of the flight. The checks below go
    // through them: layer, loose body and thrown flag.
    ASSERT_TRUE(people.GetObject().ActiveSelf());
    EXPECT_EQ(population->inGamePeople, 2);
    Frames(1);
    EXPECT_EQ(StateKey(people), "OnEsclator");
    EXPECT_EQ(people.GetObject().Layer(), 0);
    EXPECT_TRUE(people.physicController->forceTargetRigidBody->IsKinematic());
    EXPECT_FALSE(people.IsThrown());
    ASSERT_TRUE(RunUntil([&] { return StateKey(people) == "Walking"; }, 10));
    // The counter was back at 2 right after the hand-out; the list is looked at once the ride is
    // over and the passenger walks.
    EXPECT_EQ(population->inMetroPopulation.size(), 2u);
    EXPECT_EQ(spawner.spawnRate, 0.01f);
}

// A launch is a starting point, a direction and a force; the expected end is the same for all, so
// it is not part of the case.
struct LaunchCase
{
    const char* name;
    Vector3 start;
    Vector3 direction;
    float force;
};
void PrintTo(const LaunchCase& c, std::ostream* os)
{
    *os << c.name;
}
class LaunchedOutTest : public BodyTest, public ::testing::WithParamInterface<LaunchCase>
{
};

// The fixture's ground ends 120 units from the platform: past it a body falls for ever.
TEST_P(LaunchedOutTest, PassengerLaunchedOutOfTheStationGoesBackToThePoolCountedOutOnce)
{
    const LaunchCase& c = GetParam();
    prefs.store->SetFloat(game::SaveManager::k_Satisfaction, 96);
    Spawner(50, 0.01f, 0.01f);
    Frames(1);
    ASSERT_EQ(population->inMetroPopulation.size(), 2u);
    auto& people = *population->inMetroPopulation[0];
    people.GetTransform().SetPosition(c.start);
    // A frame between the move and the launch lets the new position take effect first.
    Frames(1);
    people.Thrown(c.direction, c.force, false);
    // The limit is 60 s, against 15 s for the ordinary throw, since these launches go far higher
    // or further before they end.
    ASSERT_TRUE(RunUntil([&] { return !people.GetObject().ActiveSelf(); }, 60)) << "given back to the pool";
    EXPECT_EQ(population->inMetroPopulation.size(), 1u);
    EXPECT_EQ(population->inGamePeople, 1) << "counted out once";
    // Runs on after the return: if leaving were noticed again on a later frame, the count would
    // fall from 1 to 0.
    Frames(60);
    EXPECT_EQ(population->inGamePeople, 1);
}

// The three leave by different ways: forward along z, sideways along x, and mostly upwards, where
// the body stays above the station for a long time.
INSTANTIATE_TEST_SUITE_P(Launches, LaunchedOutTest,
                         ::testing::Values(LaunchCase{"OverTheGroundEdge", {0, 0, 45}, {0, 0.3f, 1}, 20000},
                                           LaunchCase{"SidewaysFarAway", {0, 0, 30}, {1, 0.4f, 0}, 60000},
                                           LaunchCase{"StraightUpAndAway", {10, 0, 40}, {0.2f, 1, 0}, 80000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, RagdollSwitchLeavesTheFirstTwoCollidersAlone)
{
    CharacterStateMachine& people = Passenger({0, 0, 37});
    game::AiPhysicController& body = *people.physicController;
    // At least four colliders, so that both the two left alone and the switched ones have members
    // to check.
    ASSERT_GE(body.ragdollColliders.size(), 4u);
    ASSERT_EQ(body.ragdollRigidBodies.front().Get(), body.forceTargetRigidBody.Get()) << "own object first";
    // On, off and on again, so that the switch is seen to work in both directions and to be
    // repeatable.
    for (bool on : {true, false, true})
    {
        body.ActiveRagdollPhysic(on);
        // Colliders 0 and 1 are expected enabled in both modes; from index 2 on they follow the
        // switch. The bodies below go the opposite way: kinematic whenever the ragdoll is off.
        for (std::size_t i = 0; i < body.ragdollColliders.size(); ++i)
            EXPECT_EQ(body.ragdollColliders[i]->Enabled(), i < 2 || on) << "collider " << i;
        for (const auto& part : body.ragdollRigidBodies)
            EXPECT_EQ(part->IsKinematic(), !on);
    }
}

TEST_F(BodyTest, StoppedJustBelowOneUnitPerSecond)
{
    CharacterStateMachine& people = Passenger({0, 0, 37});
    Frames(1);
    game::AiPhysicController& body = *people.physicController;
    // Makes the bodies non-kinematic first, so that the velocities set below belong to a body that
    // physics moves.
    body.ActiveRagdollPhysic(true);
    auto& main = *body.forceTargetRigidBody;
    // The limit itself still counts as moving: exactly 1 is not stopped, 0.999 is.
    main.SetVelocity({0, 0, 1});
    EXPECT_FALSE(body.IsStopped());
    main.SetVelocity({0, 0, 0.999f});
    EXPECT_TRUE(body.IsStopped());
    // The passenger's own question must give the same answer as its physics controller.
    EXPECT_EQ(people.CharacterIsStoppedPhysicalMoving(), body.IsStopped());
}

TEST_F(BodyTest, AngryEffectPlaysForOneCallInFour)
{
    CharacterStateMachine& people = Passenger({0, 0, 37});
    Frames(1);
    game::EmotionManager& emotion = *people.emotionFeedback;
    const int calls = 4000;
    for (int i = 0; i < calls; ++i)
        emotion.Angry();
    // No frame runs during the loop, so no particle has died yet and the living ones divided by
    // the number per burst give the number of plays.
    const int plays = emotion.m_AngryParticle->AliveCount() / emotion.m_AngryParticle->Count();
    // The allowed range is 880 to 1120 plays out of 4000. Chance alone strays by about 27 plays,
    // so a fair one-in-four draw practically never fails here.
    EXPECT_NEAR(static_cast<double>(plays) / calls, 0.25, 0.03);
    // Thousands of angry calls must not set off the other effect; it starts only with its own call
    // below.
    EXPECT_FALSE(emotion.m_HappyParticle->IsPlaying());
    emotion.Happy();
    EXPECT_TRUE(emotion.m_HappyParticle->IsPlaying());
}

} // namespace
} // namespace passengers_test
