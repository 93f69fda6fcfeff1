/*
 * Checks the ticket gate and the train's nose by calling their OnTriggerEnter directly with
 * colliders built in code, so no body has to move into a trigger. The gate fixture wires a
 * two-material renderer, a barrier and a score channel, then runs one frame. Its tests read back
 * what an entry did: the barrier's active state, the lamp's emission override and the counts
 * raised on the channel. The gate closes on a timer, so the closing tests step the clock in pieces
 * around the expected moment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TrainTestSupport.h"
#include "game/framework/GenericGameEventListener.h"
#include "game/trains/TicketGate.h"
#include "game/trains/TrainColliderDetection.h"

using namespace trains_test;

namespace
{

class TicketGateTest : public StationFixture
{
protected:
    void SetUp() override
    {
        lamp.SetBaseColor({0.2f, 0.9f, 0.8f, 1});
        engine::SceneObject* root = engine::SceneObject::Create("Gate");
        root->AddComponent<engine::MeshFilter>();
        renderer = &root->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterials(
            {engine::Ref<engine::Material>(&body), engine::Ref<engine::Material>(&lamp)});
        barrier = engine::SceneObject::Create("Barrier", &root->GetTransform());
        gate = &root->AddComponent<game::TicketGate>();
        gate->_renderer = renderer;
        gate->m_GateDoor = &barrier->GetTransform();
        gate->m_Event = &score;
        gate->cashAmount = 5;
        listener.m_Event = &score;
        // Count is copied while the raise is running, so the list keeps both the number of raises
        // and what each one carried.
        listener.EventHandler = [this] { raisedCounts.push_back(score.Count); };
        listener.Subscribe();
        // The gate's references must be set before this frame: after it the tests expect baseColor
        // to be read from the lamp and the emission to be dark.
        Frames(1);
        visitor = engine::SceneObject::Create("Visitor");
        visitorCollider = &visitor->AddComponent<engine::BoxCollider>();
    }
    engine::Collider& Body(const char* tag)
    {
        visitor->SetTag(tag);
        return *visitorCollider;
    }
    engine::Color LampEmission() const
    {
        engine::Color c;
        // Slot 1 is the lamp because SetUp lists the materials as body, lamp; slot 0 must stay
        // without an override.
        renderer->GetColorOverride(1, "_EmissionColor", c);
        return c;
    }
    bool IsOpen() const { return !barrier->ActiveSelf(); }

    engine::Material body{{0.5f, 0.55f, 0.65f, 1}};
    engine::Material lamp;
    engine::MeshRenderer* renderer = nullptr;
    engine::SceneObject* barrier = nullptr;
    game::TicketGate* gate = nullptr;
    engine::SceneObject* visitor = nullptr;
    engine::BoxCollider* visitorCollider = nullptr;
    game::GenericGameEventListener listener;
    std::vector<int> raisedCounts;
};

TEST_F(TicketGateTest, StartsClosedWithTheLampDarkOnItsOwnMaterialOnly)
{
    EXPECT_EQ(gate->baseColor, lamp.BaseColor());
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(LampEmission(), engine::Color(0, 0, 0, 0));
    engine::Color unused;
    EXPECT_FALSE(renderer->GetColorOverride(0, "_EmissionColor", unused));
}

TEST_F(TicketGateTest, OnlyPassengerBodiesOpenTheGateAndEarnItsCash)
{
    for (const char* tag : {"People", "Train", "Untagged", ""})
    {
        // "People" is the tag a passenger's root carries, so it is the near miss here: only the
        // exact "PeopleBody" may open the gate.
        gate->OnTriggerEnter(Body(tag));
        EXPECT_FALSE(IsOpen()) << tag;
    }
    EXPECT_TRUE(raisedCounts.empty());
    gate->OnTriggerEnter(Body("PeopleBody"));
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(raisedCounts, std::vector<int>{5});
    EXPECT_EQ(LampEmission(), lamp.BaseColor() * 40.0f);
    engine::Color unused;
    EXPECT_FALSE(renderer->GetColorOverride(0, "_EmissionColor", unused));
}

TEST_F(TicketGateTest, TheFirstClosingRoutineClosesTheGateEvenAfterALaterEntry)
{
    gate->OnTriggerEnter(Body("PeopleBody"));
    Seconds(0.5f);
    // This entry earns cash again but does not extend the opening. The gate is still open 0.75 s
    // after the first entry and shut by 0.85 s, which is only 0.35 s after this one.
    gate->OnTriggerEnter(Body("PeopleBody"));
    EXPECT_EQ(raisedCounts.size(), 2u);
    Seconds(0.25f);
    EXPECT_TRUE(IsOpen());
    Seconds(0.1f); // 0.85 s after the first entry
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(LampEmission(), engine::Color(0, 0, 0, 0));
    Seconds(0.6f); // the second routine closes it again
    EXPECT_FALSE(IsOpen());
}

TEST_F(TicketGateTest, SlowTimeKeepsTheGateOpenLongerAndNoChannelRaisesNothing)
{
    gate->m_Event = nullptr;
    // The closing delay follows scaled time: at 0.1 the 7.5 s stepped below count as 0.75 s, still
    // open, and 8.5 s count as 0.85 s, closed.
    engine::Runtime::Current().GetClock().timeScale = 0.1f;
    gate->OnTriggerEnter(Body("PeopleBody"));
    Seconds(7.5f);
    EXPECT_TRUE(IsOpen());
    Seconds(1.0f);
    EXPECT_FALSE(IsOpen());
    EXPECT_TRUE(raisedCounts.empty());
}

class NoseTest : public StationFixture
{
};

TEST_F(NoseTest, KnocksOnlyPassengerBodiesTowardsMinusX)
{
    struct Case
    {
        const char* tag;
        bool passenger;
        bool knocked;
    };
    engine::SceneObject* nose = engine::SceneObject::Create("Nose");
    auto& detection = nose->AddComponent<game::TrainColliderDetection>();
    // The last case is a crate with the right tag but no CharacterStateMachine; it has nothing to
    // check afterwards and passes if the call returns.
    for (const Case c : {Case{"PeopleBody", true, true}, Case{"People", true, false},
                         Case{"Train", true, false}, Case{"PeopleBody", false, false}})
    {
        SCOPED_TRACE(std::string(c.tag) + (c.passenger ? " passenger" : " no passenger"));
        engine::SceneObject* o = nullptr;
        if (c.passenger)
            o = &TakePassenger({0, 0, 52})->GetObject();
        else
            o = engine::SceneObject::Create("Crate");
        o->SetTag(c.tag);
        auto* collider = o->GetComponent<engine::Collider>();
        if (!collider) collider = &o->AddComponent<engine::BoxCollider>();
        detection.OnTriggerEnter(*collider);
        if (!c.passenger) continue;
        auto* people = o->GetComponent<game::CharacterStateMachine>();
        EXPECT_EQ(people->IsThrown(), c.knocked);
        if (!c.knocked) continue;
        // The direction is compared as given, not scaled to length one, so the amount of 400
        // applies to a vector longer than 1.
        EXPECT_EQ(people->m_AppliedForceDirection, engine::Vector3(-1, 1, 0));
        EXPECT_EQ(people->m_AppliedForceAmount, 400);
        EXPECT_FALSE(people->trail->Enabled());
    }
}

} // namespace
