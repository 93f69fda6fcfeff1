/*
 * Checks the event channels: who is called on a raise and in what order, what happens when
 * listeners come or go meanwhile, and how long a subscription lasts. A raise walks from the newest
 * listener to the oldest and ends with Reset, which restores the channel's payload. In the first
 * group the listeners and the channel's reset write to one log, so a single comparison covers both
 * the calls and their order. Later groups cover the payloads, the lifetime of
 * GenericGameEventListener, and a component that subscribes while it is enabled.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "engine/core/Component.h"
#include "game/framework/GenericGameEventListener.h"
#include "game/framework/LevelCompleteEvent.h"
#include "game/framework/ScoreEvent.h"
#include "game/framework/TutorialEvent.h"

using namespace game;

namespace
{

using Log = std::vector<std::string>;

// A listener that logs its name and then runs an optional action.
class Probe : public IGameEventListener
{
public:
    Probe(std::string name, Log& log) : m_name(std::move(name)), m_log(&log) {}
    void OnEventRaised() override
    {
        // Logged before the action runs, so entries stay in call order even when the action raises
        // another event.
        m_log->push_back(m_name);
        if (action) action();
    }
    std::function<void()> action;

private:
    std::string m_name;
    Log* m_log;
};

// A channel whose Reset shows up in the log.
class LoggedEvent : public AbstractGameEvent
{
public:
    explicit LoggedEvent(Log& log) : m_log(&log) {}
    // Leaves a mark in place of clearing data, which shows where in a raise the reset happens.
    void Reset() override { m_log->push_back("reset"); }

private:
    Log* m_log;
};

class GameEventTest : public ::testing::Test
{
protected:
    // Probes live on the heap, so the returned reference and the pointers held by channels stay
    // valid when the vector grows.
    Probe& MakeProbe(const std::string& name)
    {
        probes.push_back(std::make_unique<Probe>(name, log));
        return *probes.back();
    }
    // Declared before the channel and the probes, which keep pointers to it, so it outlives them.
    Log log;
    LoggedEvent channel{log};
    std::vector<std::unique_ptr<Probe>> probes;
};

TEST_F(GameEventTest, ListenerIsHeldOnceAndRemovedByOneCall)
{
    Probe& a = MakeProbe("a");
    channel.AddListener(&a);
    channel.AddListener(&a);
    // The second add had no effect, which is why one RemoveListener call below is enough.
    EXPECT_EQ(channel.ListenerCount(), 1u);
    channel.Raise();
    EXPECT_EQ(log, (Log{"a", "reset"}));
    channel.RemoveListener(&a);
    EXPECT_EQ(channel.ListenerCount(), 0u);
    EXPECT_FALSE(channel.HasListener(&a));
}

TEST_F(GameEventTest, RemovingAStrangerChangesNothing)
{
    Probe& a = MakeProbe("a");
    Probe& b = MakeProbe("b");
    Probe& stranger = MakeProbe("stranger");
    channel.AddListener(&a);
    channel.AddListener(&b);
    channel.RemoveListener(&stranger);
    channel.RemoveListener(nullptr);
    channel.Raise();
    EXPECT_EQ(log, (Log{"b", "a", "reset"}));
}

TEST_F(GameEventTest, NewestListenerHearsFirstAndResetComesLast)
{
    for (const char* name : {"a", "b", "c"})
        channel.AddListener(&MakeProbe(name));
    channel.Raise();
    EXPECT_EQ(log, (Log{"c", "b", "a", "reset"}));
}

TEST_F(GameEventTest, RaiseWithoutListenersOnlyResets)
{
    channel.Raise();
    channel.Raise();
    EXPECT_EQ(log, (Log{"reset", "reset"}));
}

// What each handler does while it is being called, and who hears the raise.
struct RaiseCase
{
    const char* name;
    // Acting listener index (in registration order a=0, b=1, c=2) and whom it unregisters.
    int actor;
    std::vector<int> removes;
    // The first log is from the raise in which the actor removes listeners, the second from the
    // raise after it. If the actor is still registered it acts again then, but its targets are
    // already gone.
    Log firstRaise;
    Log secondRaise;
};

class RaiseDuringWalkTest : public GameEventTest, public ::testing::WithParamInterface<RaiseCase>
{
};

TEST_P(RaiseDuringWalkTest, RemovalsDuringARaiseNeverSkipOrRepeatOthers)
{
    const RaiseCase& c = GetParam();
    std::vector<Probe*> p = {&MakeProbe("a"), &MakeProbe("b"), &MakeProbe("c")};
    for (Probe* x : p)
        channel.AddListener(x);
    p[static_cast<std::size_t>(c.actor)]->action = [&]
    {
        for (int i : c.removes)
            channel.RemoveListener(p[static_cast<std::size_t>(i)]);
    };
    channel.Raise();
    EXPECT_EQ(log, c.firstRaise);
    log.clear();
    channel.Raise();
    EXPECT_EQ(log, c.secondRaise);
}

// In RemovesAListenerStillToCome, c is called first and removes a, so the walk goes on to b and
// ends: c, b, reset. In RemovesOneAlreadyCalled, b removes c, which was already called; the list
// shrinks behind the walk, and a must still be called exactly once.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaiseDuringWalkTest,
    ::testing::Values(
        RaiseCase{"SelfWhileOthersWait", 1, {1}, {"c", "b", "a", "reset"}, {"c", "a", "reset"}},
        RaiseCase{"NewestRemovesItself", 2, {2}, {"c", "b", "a", "reset"}, {"b", "a", "reset"}},
        RaiseCase{"OldestRemovesItself", 0, {0}, {"c", "b", "a", "reset"}, {"c", "b", "reset"}},
        // The walk would otherwise call c twice or run past the end of the list.
        RaiseCase{"RemovesAListenerStillToCome", 2, {0}, {"c", "b", "reset"}, {"c", "b", "reset"}},
        RaiseCase{"RemovesEveryoneElse", 2, {0, 1}, {"c", "reset"}, {"c", "reset"}},
        RaiseCase{"RemovesEveryone", 2, {0, 1, 2}, {"c", "reset"}, {"reset"}},
        RaiseCase{"RemovesOneAlreadyCalled", 1, {2}, {"c", "b", "a", "reset"}, {"b", "a", "reset"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameEventTest, ListenerAddedDuringARaiseWaitsForTheNext)
{
    Probe& a = MakeProbe("a");
    Probe& late = MakeProbe("late");
    channel.AddListener(&a);
    // Being the newest, the late listener goes ahead of a in the order, yet the running raise must
    // not call it.
    a.action = [&] { channel.AddListener(&late); };
    channel.Raise();
    EXPECT_EQ(log, (Log{"a", "reset"}));
    log.clear();
    a.action = nullptr;
    channel.Raise();
    EXPECT_EQ(log, (Log{"late", "a", "reset"}));
}

TEST_F(GameEventTest, ListenerRemovedAndAddedBackDuringARaiseIsHeldOnce)
{
    Probe& a = MakeProbe("a");
    Probe& b = MakeProbe("b");
    channel.AddListener(&a);
    channel.AddListener(&b);
    // The newer b is called first and re-adds a before a has had its turn. That counts as a new
    // registration: a misses this raise and is then the newest, so the next log begins with a.
    b.action = [&]
    {
        channel.RemoveListener(&a);
        channel.AddListener(&a);
    };
    channel.Raise();
    EXPECT_EQ(log, (Log{"b", "reset"}));
    EXPECT_EQ(channel.ListenerCount(), 2u);
    log.clear();
    b.action = nullptr;
    channel.Raise();
    EXPECT_EQ(log, (Log{"a", "b", "reset"}));
}

TEST_F(GameEventTest, NestedRaiseCompletesBeforeTheOuterWalkGoesOn)
{
    // The inner channel resets into its own log, while its listener writes to the shared one. The
    // shared log can thus show that the inner listener ran between b and a.
    Log innerLog;
    LoggedEvent inner(innerLog);
    Probe& a = MakeProbe("a");
    Probe& b = MakeProbe("b");
    Probe& i = MakeProbe("inner");
    channel.AddListener(&a);
    channel.AddListener(&b);
    inner.AddListener(&i);
    b.action = [&] { inner.Raise(); };
    channel.Raise();
    EXPECT_EQ(log, (Log{"b", "inner", "a", "reset"}));
    EXPECT_EQ(innerLog, (Log{"reset"}));
}

TEST_F(GameEventTest, SameChannelRaisedFromItsOwnHandlerKeepsItsList)
{
    Probe& a = MakeProbe("a");
    Probe& b = MakeProbe("b");
    channel.AddListener(&a);
    channel.AddListener(&b);
    // Lets the handler raise just once; without it, b would keep raising the channel from inside
    // its own call without end.
    bool again = true;
    b.action = [&]
    {
        if (!again) return;
        again = false;
        channel.RemoveListener(&a);
        channel.Raise();
    };
    channel.Raise();
    // The outer raise calls b, which removes a and raises again. The inner raise calls b, which
    // returns at once, and then resets. Back in the outer walk a is gone, so all that is left is
    // the second reset.
    EXPECT_EQ(log, (Log{"b", "b", "reset", "reset"}));
    EXPECT_EQ(channel.ListenerCount(), 1u);
}

// Payload of each channel kind: what listeners read during the raise, and what is left afterwards.
TEST(GameEventPayloadTest, ScoreEventResetsCountButKeepsPosition)
{
    ScoreEvent score;
    EXPECT_EQ(score.Count, -1);
    int heard = 0;
    GenericGameEventListener l;
    l.m_Event = &score;
    // The count has to be read inside the handler, as it is back at -1 when Raise returns.
    l.EventHandler = [&] { heard = score.Count; };
    // The channel must be assigned before this call, because Subscribe joins whatever m_Event
    // points to at that moment.
    l.Subscribe();
    score.Count = 4;
    score.position = {1, 2, 3};
    score.Raise();
    EXPECT_EQ(heard, 4);
    EXPECT_EQ(score.Count, -1);
    EXPECT_EQ(score.position, engine::Vector3(1, 2, 3));
}

TEST(GameEventPayloadTest, TutorialEventAccumulatesUntilARaiseOrReset)
{
    TutorialEvent tutorial;
    EXPECT_EQ(tutorial.Count, 0);
    // Starts at a value that no sum here gives, so a handler that did not run cannot pass for a
    // count of zero.
    int heard = -1;
    GenericGameEventListener l;
    l.m_Event = &tutorial;
    l.EventHandler = [&] { heard = tutorial.Count; };
    l.Subscribe();
    tutorial.Count += 2;
    tutorial.Count += 1;
    tutorial.Raise();
    // The additions of 2 and 1 arrive as one raise with the total of 3.
    EXPECT_EQ(heard, 3);
    EXPECT_EQ(tutorial.Count, 0);
    tutorial.Count += 5;
    tutorial.Reset();
    EXPECT_EQ(tutorial.Count, 0);
    EXPECT_EQ(heard, 3); // a direct Reset calls nobody
}

TEST(GameEventPayloadTest, LevelCompleteEventJustCallsItsListeners)
{
    LevelCompleteEvent win;
    int heard = 0;
    GenericGameEventListener l;
    l.m_Event = &win;
    l.EventHandler = [&] { ++heard; };
    l.Subscribe();
    win.Raise();
    win.Raise();
    EXPECT_EQ(heard, 2);
}

TEST(GenericGameEventListenerTest, BindingReplacesTheHandlerAndAnUnboundOneIgnoresTheRaise)
{
    LevelCompleteEvent win;
    GenericGameEventListener l;
    l.m_Event = &win;
    l.Subscribe();
    win.Raise(); // nothing bound yet
    int first = 0, second = 0;
    l.EventHandler = [&] { ++first; };
    // Assigning replaces the earlier handler; the two are not chained.
    l.EventHandler = [&] { ++second; };
    win.Raise();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(GenericGameEventListenerTest, UnassignedChannelIsSkippedQuietlyUntilOneIsSet)
{
    GenericGameEventListener l;
    // With no channel assigned, these calls must return without touching one. The listener
    // subscribes again once m_Event is set.
    l.Subscribe();
    l.Unsubscribe();
    l.OnEventRaised();
    ScoreEvent score;
    l.m_Event = &score;
    l.Subscribe();
    EXPECT_TRUE(score.HasListener(&l));
    l.Unsubscribe();
    EXPECT_FALSE(score.HasListener(&l));
}

TEST(GenericGameEventListenerTest, DyingListenerLeavesItsChannel)
{
    ScoreEvent score;
    {
        GenericGameEventListener l;
        l.m_Event = &score;
        l.Subscribe();
        GenericGameEventListener copy = l; // a copy hears the same channel but is not registered
        EXPECT_EQ(copy.m_Event.Get(), &score);
        EXPECT_EQ(score.ListenerCount(), 1u);
        EXPECT_FALSE(score.HasListener(&copy));
    }
    EXPECT_EQ(score.ListenerCount(), 0u);
    score.Raise(); // would call a dead listener otherwise
}

TEST(GenericGameEventListenerTest, ListenerPointedAtAnotherChannelStillLeavesTheOneItJoined)
{
    ScoreEvent first;
    ScoreEvent second;
    {
        GenericGameEventListener l;
        l.m_Event = &first;
        l.Subscribe();
        // The listener has to remember the channel it joined apart from m_Event. If its destructor
        // left through m_Event, it would look in the second channel and leave a dead pointer in
        // the first.
        l.m_Event = &second;
    }
    EXPECT_EQ(first.ListenerCount(), 0u);
    first.Raise();
}

TEST(GenericGameEventListenerTest, ListenerOutlivingItsChannelDoesNotTouchIt)
{
    GenericGameEventListener l;
    {
        // The channel dies at the end of this block while the listener is still subscribed.
        // Afterwards m_Event reads as empty, and Unsubscribe must not reach for the old address.
        auto score = std::make_unique<ScoreEvent>();
        l.m_Event = score.get();
        l.Subscribe();
    }
    EXPECT_FALSE(l.m_Event);
    l.Unsubscribe();
}

// The owner pattern: subscribe while enabled, bind before the first frame.
class ScoreCounter : public engine::Component
{
public:
    GenericGameEventListener m_ScoreEventListener;
    int total = 0;

protected:
    // Subscribing comes before the handler is bound, so a raise between enabling and the first
    // frame reaches the listener but adds nothing to the total.
    void OnEnable() override { m_ScoreEventListener.Subscribe(); }
    void OnStart() override
    {
        m_ScoreEventListener.EventHandler = [this]
        {
            // The cast turns the general channel into a ScoreEvent; for an empty reference or
            // another kind of channel it gives null and nothing is added. The count is read during
            // the raise, before the reset.
            if (auto* e = dynamic_cast<ScoreEvent*>(m_ScoreEventListener.m_Event.Get())) total += e->Count;
        };
    }
    void OnDisable() override { m_ScoreEventListener.Unsubscribe(); }
};

class GameEventOwnerTest : public framework_test::FrameworkFixture
{
protected:
    ScoreCounter& MakeCounter()
    {
        // Holds back OnEnable until the function returns, so m_Event is already set when the
        // component subscribes.
        engine::Runtime::LifecycleBatch batch;
        engine::SceneObject* o = engine::SceneObject::Create("Counter");
        ScoreCounter& c = o->AddComponent<ScoreCounter>();
        c.m_ScoreEventListener.m_Event = &score;
        return c;
    }
    void RaiseScore(int count)
    {
        score.Count = count;
        score.Raise();
    }
    // Destroyed before the runtime in the base fixture, so a counter still alive at teardown
    // outlives its channel and its listener must cope with that.
    ScoreEvent score;
};

TEST_F(GameEventOwnerTest, RaiseBeforeTheOwnersFirstFrameReachesTheListenerButNoHandler)
{
    engine::Ref<ScoreCounter> counter(&MakeCounter());
    EXPECT_TRUE(score.HasListener(&counter->m_ScoreEventListener));
    RaiseScore(5);
    EXPECT_EQ(counter->total, 0);
    // The first frame runs OnStart, which binds the handler. The 5 raised earlier is not delivered
    // late, so the total ends at 2.
    Frames(1);
    RaiseScore(2);
    EXPECT_EQ(counter->total, 2);
}

TEST_F(GameEventOwnerTest, DisabledOrDestroyedOwnerIsNoLongerCalled)
{
    engine::Ref<ScoreCounter> counter(&MakeCounter());
    Frames(1);
    counter->SetEnabled(false);
    // A raise missed while disabled is lost, not queued: the total is 0 here and 4 after
    // re-enabling, not 7.
    RaiseScore(3);
    EXPECT_EQ(counter->total, 0);
    counter->SetEnabled(true);
    RaiseScore(4);
    EXPECT_EQ(counter->total, 4);
    engine::SceneObject::Destroy(&counter->GetObject());
    // Carries out the pending destruction now, so the listener count can be checked without
    // running a frame.
    rt.FlushDestroyed();
    EXPECT_EQ(score.ListenerCount(), 0u);
    RaiseScore(1);
}

TEST_F(GameEventOwnerTest, ChannelOutlivesASceneChangeAndKeepsOnlyLiveListeners)
{
    rt.Scenes().RegisterScene(
        "A",
        [this](engine::Scene& s, std::string&)
        {
            s.CreateObject("Counter")->AddComponent<ScoreCounter>().m_ScoreEventListener.m_Event = &score;
            return true;
        });
    rt.Scenes().RegisterScene("B",
                              [](engine::Scene& s, std::string&)
                              {
                                  s.CreateObject("Empty");
                                  return true;
                              });
    ASSERT_TRUE(rt.Scenes().LoadScene("A"));
    EXPECT_EQ(score.ListenerCount(), 1u);
    // The position belongs to the channel, which the fixture owns, so it must survive the scene
    // change that removes the listener.
    score.position = {0, 5, 0};
    ASSERT_TRUE(rt.Scenes().LoadScene("B"));
    EXPECT_EQ(score.ListenerCount(), 0u);
    EXPECT_EQ(score.position, engine::Vector3(0, 5, 0));
    ASSERT_TRUE(rt.Scenes().LoadScene("A"));
    EXPECT_EQ(score.ListenerCount(), 1u);
}

} // namespace
