/*
 * Boards passengers on a train's wagons, starts scoring bursts by calling PlayOnTrainJuicyEffect
 * directly, and checks what reaches the score channel, the population callback, the pool and the
 * tutorial counter. Board fills the lists, Seconds runs the clock past the mark 0.3 s after a
 * touch, and ScoreLog and leftStation keep what happened. Order matters: a passenger must be
 * aboard before the mark to count in that burst, and a wagon starts no new burst while one is
 * running. Derived fixtures add the shipped passenger template, for sensor exits, or the tutorial
 * hooks; the last test runs a whole line instead of a lone train.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "TrainTestSupport.h"
#include "engine/data/AssetDatabase.h"
#include "game/framework/GenericGameEventListener.h"
#include "game/framework/TutorialEvent.h"
#include "game/passengers/PopulationManager.h"
#include "game/trains/TutorialPanelHook.h"

using namespace trains_test;
using game::CharacterStateMachine;
using game::TrainController;

namespace
{

struct Raise
{
    int count;
    engine::Vector3 position;
    double time;
};

// Records each raise of a channel with the payload it carried.
class ScoreLog : public game::IGameEventListener
{
public:
    // The channel must outlive the log, because the destructor reaches through the stored pointer
    // to unsubscribe.
    explicit ScoreLog(game::ScoreEvent& channel) : m_channel(&channel) { channel.AddListener(this); }
    ~ScoreLog() override { m_channel->RemoveListener(this); }
    void OnEventRaised() override
    {
        // The callback has no argument, so the payload is copied out of the channel's own fields
        // before a later raise can replace it. The time comes from the current runtime and
        // compares only with times of that same runtime.
        raises.push_back({m_channel->Count, m_channel->position, engine::Runtime::Current().GetClock().time});
    }
    std::vector<Raise> raises;

private:
    game::ScoreEvent* m_channel;
};

class WagonColliderTest : public StationFixture
{
protected:
    void SetUp() override
    {
        train = LoneTrain();
        // The callback list is static and the lambda captures this fixture, so the id is kept for
        // TearDown to remove it; otherwise a later test would call into a dead fixture.
        decreased = game::PopulationManager::DecreasePopulation.Add(nullptr, [this](CharacterStateMachine* p)
                                                                    { leftStation.push_back(p); });
    }
    void TearDown() override { game::PopulationManager::DecreasePopulation.Remove(decreased); }

    // Boards through AddPeopleToWagon alone, with no walking or collision. The running count
    // spreads the passengers out, so position checks can tell them apart: Board(0), Board(1),
    // Board(0) in a new fixture give x = 0, 11 and 2.
    CharacterStateMachine* Board(int wagon)
    {
        auto* p = TakePassenger({10.0f * wagon + static_cast<float>(leftStation.size() + boarded++), 1, 53});
        train->wagons[wagon]->AddPeopleToWagon(p);
        return p;
    }

    TrainController* train = nullptr;
    ScoreLog log{score};
    std::vector<CharacterStateMachine*> leftStation;
    engine::CallbackList<CharacterStateMachine*>::Id decreased = 0;
    int boarded = 0;
};

TEST_F(WagonColliderTest, BoardingFillsTheTrainListAndTheWagonListInOrder)
{
    auto* a = Board(0);
    auto* b = Board(1);
    auto* c = Board(0);
    ASSERT_EQ(train->peopleInWagon.size(), 3u);
    EXPECT_EQ(train->peopleInWagon[0].Get(), a);
    EXPECT_EQ(train->peopleInWagon[1].Get(), b);
    EXPECT_EQ(train->peopleInWagon[2].Get(), c);
    ASSERT_EQ(train->wagons[0]->m_InWagonPeopleList.size(), 2u);
    EXPECT_EQ(train->wagons[0]->m_InWagonPeopleList[1].Get(), c);
    // The count covers the whole train: 3, although this wagon's own list holds 2.
    EXPECT_EQ(train->wagons[0]->PeopleCountInWagon(), 3);
    // Wagon 1 answers with the position of c, who boarded wagon 0, because the position is that of
    // the train's latest boarder.
    EXPECT_EQ(train->wagons[1]->GetInWagonPeoplePosition(), c->GetTransform().Position());
}

TEST_F(WagonColliderTest, EmptyTrainReportsTheWagonPointAsPosition)
{
    EXPECT_EQ(train->wagons[1]->GetInWagonPeoplePosition(), train->wagons[1]->wagonpos->Position());
}

// The count is per wagon, but whether there is a raise at all depends on the train. Touching an
// empty wagon while the other holds two passengers raises a count of 0; with nobody aboard nothing
// is raised.
TEST_F(WagonColliderTest, BurstsScoreWhatEachWagonGatheredThreeTenthsAfterTheFirstTouch)
{
    struct Case
    {
        const char* name;
        std::vector<int> boardWagons; // wagon of each boarder, in boarding order
        std::vector<int> touches;     // wagons touched (repeats are further touches)
        std::vector<int> counts;      // raised counts, in wagon order
    };
    const Case cases[] = {
        {"three together", {0, 0, 0}, {0, 0, 0}, {3}},
        {"one in each wagon", {0, 1}, {0, 1}, {1, 1}},
        {"the other wagon holds them", {0, 0}, {1}, {0}},
        {"nobody aboard", {}, {0}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own runtime and clock, so the train has to be made again after this
        // line, and the log and the left-station list emptied of the previous case's entries.
        engine::Runtime local;
        train = LoneTrain();
        log.raises.clear();
        leftStation.clear();
        // Stays null only in the case with no boarders, whose empty counts keep the loop below
        // from dereferencing it.
        CharacterStateMachine* last = nullptr;
        for (int w : c.boardWagons)
            last = Board(w);
        const double touched = local.GetClock().time;
        for (int w : c.touches)
            train->wagons[w]->PlayOnTrainJuicyEffect();
        // The two waits straddle the 0.3 s mark: nothing may be raised at 0.25 s, and the raises
        // must all be in by 0.35 s.
        Seconds(0.25f);
        EXPECT_TRUE(log.raises.empty());
        Seconds(0.1f);
        ASSERT_EQ(log.raises.size(), c.counts.size());
        int scored = 0;
        for (std::size_t i = 0; i < c.counts.size(); ++i)
        {
            EXPECT_EQ(log.raises[i].count, c.counts[i]);
            EXPECT_NEAR(log.raises[i].time - touched, 0.3, 2 * k_Dt);
            // Wagons share one score position, 6 units above the train's last boarder, even if
            // that passenger stands in another wagon.
            EXPECT_EQ(log.raises[i].position, last->GetTransform().Position() + engine::Vector3(0, 6, 0));
            scored += c.counts[i];
        }
        // Scoring takes a passenger out of the population, so the departures must add up to the
        // raised counts: 3, 2, 0 and 0 for the four cases.
        EXPECT_EQ(static_cast<int>(leftStation.size()), scored);
        for (int w : c.touches)
            EXPECT_TRUE(train->wagons[w]->m_InWagonPeopleList.empty());
    }
}

// The first burst scores its passenger at 0.3 s but keeps the wagon busy well beyond that. Someone
// boarding at 0.5 s has missed the mark and stays listed until a touch after the burst has ended.
TEST_F(WagonColliderTest, BoarderAfterTheMarkWaitsForTheNextBurstOfItsWagon)
{
    Board(0);
    train->wagons[0]->PlayOnTrainJuicyEffect();
    Seconds(0.5f);
    ASSERT_EQ(log.raises.size(), 1u);
    auto* late = Board(0);
    train->wagons[0]->PlayOnTrainJuicyEffect(); // within the burst: starts nothing
    Seconds(0.9f);
    EXPECT_EQ(log.raises.size(), 1u);
    // 1.4 s after the first touch the burst is over, so the next touch can start a new one.
    EXPECT_FALSE(train->wagons[0]->isEffectPlaying);
    train->wagons[0]->PlayOnTrainJuicyEffect();
    Seconds(0.35f);
    ASSERT_EQ(log.raises.size(), 2u);
    EXPECT_EQ(log.raises[1].count, 1);
    ASSERT_EQ(leftStation.size(), 2u);
    EXPECT_EQ(leftStation[1], late);
}

// The template's "People" collider is its contact sensor, a child of the passenger's body.
engine::Collider& Sensor(CharacterStateMachine& people)
{
    const engine::Transform& body = people.GetTransform();
    // Searches direct children only; the tag tells the sensor from the body's other children.
    for (int i = 0; i < body.ChildCount(); ++i)
        if (engine::SceneObject& child = body.GetChild(i)->GetObject(); child.CompareTag("People"))
            if (auto* c = child.GetComponent<engine::Collider>()) return *c;
    throw std::runtime_error("the passenger template has no People collider");
}

// Uses the shipped passenger template, because the exit tests need its real colliders and tags.
class ShippedPassengerWagonTest : public WagonColliderTest
{
protected:
    void SetUp() override
    {
        WagonColliderTest::SetUp();
        gametest::InstallTypes();
        std::vector<std::string> errors;
        // Replaced before a test boards anyone, so that the passengers taken carry the sensor
        // child that Sensor looks for.
        pool.poolObject = engine::AssetDatabase::Global().LoadTemplate("templates/passenger.json", errors);
        ASSERT_NE(pool.poolObject.Get(), nullptr) << (errors.empty() ? "" : errors[0]);
    }
};

TEST_F(ShippedPassengerWagonTest, BoarderFallingOutBeforeItsBurstGoesBackToThePoolUnscored)
{
    auto* stays = Board(0);
    auto* falls = Board(0);
    train->wagons[0]->PlayOnTrainJuicyEffect();
    Seconds(0.1f);
    // The body's own collider is tagged "PeopleBody": leaving with it changes nothing.
    train->wagons[0]->OnTriggerExit(*falls->GetComponent<engine::Collider>());
    EXPECT_EQ(train->peopleInWagon.size(), 2u);
    // The fall comes 0.1 s into the burst, before the mark. The passenger is taken off the train
    // and out of the population at once, and is missing from the burst's count.
    train->wagons[0]->OnTriggerExit(Sensor(*falls));
    ASSERT_EQ(train->peopleInWagon.size(), 1u);
    EXPECT_EQ(train->peopleInWagon[0].Get(), stays);
    EXPECT_EQ(leftStation, std::vector<CharacterStateMachine*>{falls}) << "counted out of the station once";
    EXPECT_FALSE(falls->GetObject().ActiveSelf()) << "given back to the pool";
    EXPECT_FALSE(falls->IsInWagon());
    // Makes 0.4 s since the touch, past the mark: only the one who stayed is scored.
    Seconds(0.3f);
    ASSERT_EQ(log.raises.size(), 1u);
    EXPECT_EQ(log.raises[0].count, 1);
    EXPECT_EQ(leftStation, (std::vector<CharacterStateMachine*>{falls, stays}));
    // A second exit of the same sensor (the pool switched it off) changes nothing more.
    train->wagons[0]->OnTriggerExit(Sensor(*falls));
    EXPECT_EQ(leftStation.size(), 2u);
}

TEST_F(ShippedPassengerWagonTest, ScoredBoarderFallingOutGoesBackToThePoolCountedOnce)
{
    auto* falls = Board(0);
    train->wagons[0]->PlayOnTrainJuicyEffect();
    Seconds(0.4f);
    // The passenger was already counted out when scored at 0.3 s. The exit must therefore only
    // clear the train list and return the passenger to the pool, leaving this number at 1.
    ASSERT_EQ(leftStation.size(), 1u);
    train->wagons[0]->OnTriggerExit(Sensor(*falls));
    EXPECT_TRUE(train->peopleInWagon.empty());
    EXPECT_EQ(leftStation.size(), 1u);
    EXPECT_FALSE(falls->GetObject().ActiveSelf());
}

TEST_F(ShippedPassengerWagonTest, ExitsWhileTheWagonTriggerIsOffKeepTheBoarders)
{
    auto* rides = Board(0);
    // With its own collider disabled the wagon ignores exits, so switching the trigger off does
    // not throw the riders out.
    train->wagons[0]->GetComponent<engine::Collider>()->SetEnabled(false);
    train->wagons[0]->OnTriggerExit(Sensor(*rides));
    EXPECT_EQ(train->peopleInWagon.size(), 1u) << "a departing train keeps its passengers";
    EXPECT_TRUE(rides->GetObject().ActiveSelf());
}

class TutorialWagonTest : public WagonColliderTest
{
protected:
    void SetUp() override
    {
        WagonColliderTest::SetUp();
        tutorialListener.m_Event = &tutorial;
        tutorialListener.EventHandler = [this] { ++tutorialRaises; };
        tutorialListener.Subscribe();
        game::TutorialPanelHook::Set([this] { ++panelHides; });
    }
    void TearDown() override
    {
        // The hook is static and its lambda captures this fixture, so it is cleared before the
        // fixture goes away.
        game::TutorialPanelHook::Set(nullptr);
        WagonColliderTest::TearDown();
    }

    game::TutorialEvent tutorial;
    game::GenericGameEventListener tutorialListener;
    int tutorialRaises = 0;
    int panelHides = 0;
};

// The counter adds up scored passengers over bursts and fires on reaching three or more, not
// exactly three: {2, 2} goes from 2 to 4 and raises after the second burst, {4} after the first.
// The panel is hidden once per burst, whether or not the counter fires.
TEST_F(TutorialWagonTest, CounterRaisesAndSendsTheTrainAwayOnceItReachesThree)
{
    struct Case
    {
        std::vector<int> bursts; // boarders scored per burst
        int raisedAfterBurst;    // 1-based; 0 = never
    };
    for (const Case& c : {Case{{3}, 1}, Case{{2, 1}, 2}, Case{{1, 1, 1}, 3}, Case{{2, 2}, 2}, Case{{4}, 1}})
    {
        SCOPED_TRACE(::testing::PrintToString(c.bursts));
        engine::Runtime local;
        train = LoneTrain();
        tutorialRaises = panelHides = 0;
        // The counter belongs to the fixture and outlives a case, while the wagon is new each time
        // and must be given the event again.
        tutorial.Count = 0;
        game::WagonCollider& wagon = *train->wagons[0];
        wagon.trainTutorialEvent = &tutorial;
        train->trainDoor->Open();
        for (std::size_t b = 0; b < c.bursts.size(); ++b)
        {
            for (int i = 0; i < c.bursts[b]; ++i)
                Board(0);
            wagon.PlayOnTrainJuicyEffect();
            // Long enough for the burst to end; a shorter wait would make the next touch start
            // nothing.
            Seconds(1.4f);
            const bool raised = c.raisedAfterBurst != 0 && static_cast<int>(b) + 1 >= c.raisedAfterBurst;
            EXPECT_EQ(tutorialRaises, raised ? 1 : 0) << "after burst " << b + 1;
            EXPECT_EQ(train->trainDoor->IsOpen(), !raised);
            EXPECT_EQ(panelHides, static_cast<int>(b) + 1);
        }
    }
}

// Three scored passengers would be enough to close the doors, but this wagon has no
// trainTutorialEvent.
TEST_F(WagonColliderTest, WithoutATutorialCounterTheDoorsStayOpen)
{
    train->trainDoor->Open();
    for (int i = 0; i < 3; ++i)
        Board(0);
    train->wagons[0]->PlayOnTrainJuicyEffect();
    Seconds(0.5f);
    EXPECT_TRUE(train->trainDoor->IsOpen());
}

class EndOfLineTest : public StationFixture
{
};

TEST_F(EndOfLineTest, BoardersRideToTheEndAndGoBackToThePoolWithFlagsCleared)
{
    MakeLine(2, 2);
    ASSERT_TRUE(RunUntil([this] { return gm->isTrainInStation; }));
    TrainController* train = gm->OnStationTrain();
    std::vector<CharacterStateMachine*> aboard;
    for (int i = 0; i < 4; ++i)
    {
        auto* p = TakePassenger({static_cast<float>(i), 1, 53});
        // AddPeopleToWagon is only part of boarding here: the flag is set and the passenger is
        // parented to the wagon by hand, so that it moves with the train. Passengers 0 and 2 go to
        // wagon 0, 1 and 3 to wagon 1.
        p->SetIsInWagon(true);
        train->wagons[i % 2]->AddPeopleToWagon(p);
        p->GetTransform().SetParent(train->wagons[i % 2]->wagonpos.Get(), true);
        aboard.push_back(p);
    }
    // Ride away with the train, still aboard.
    ASSERT_TRUE(RunUntil([train] { return train->GetTransform().Position().x < -20; }));
    for (auto* p : aboard)
    {
        EXPECT_TRUE(p->GetObject().ActiveSelf());
        EXPECT_LT(p->GetTransform().Position().x, -15);
    }
    // The passengers go back to the pool by the time the station is marked free, not while the
    // train is still driving off.
    ASSERT_TRUE(RunUntil([this] { return !gm->isTrainInStation; }));
    EXPECT_TRUE(train->peopleInWagon.empty());
    for (auto* p : aboard)
    {
        EXPECT_FALSE(p->GetObject().ActiveSelf());
        EXPECT_FALSE(p->IsInWagon());
    }
    // Not scored, so still listed by their wagons.
    EXPECT_EQ(train->wagons[0]->m_InWagonPeopleList.size(), 2u);
    // The pool hands them out again.
    EXPECT_EQ(pool.getObject(true, nullptr), &aboard[0]->GetObject());
}

} // namespace
