/*
 * Checks the small parts that other engine code leans on: callback lists, object references,
 * random numbers, the log filter and the frame clock. Tests that use scene objects or time create
 * a Runtime first and drive it by hand. Random, Log and Time are used through static calls, so
 * their settings are shared, and a test seeds or sets what it depends on.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace
{

TEST(CallbackListTest, RunsInOrderAndSkipsDeadOwnersAndLateAdds)
{
    Runtime rt;
    SceneObject* owner = SceneObject::Create("Owner");
    CallbackList<int> list;
    std::vector<std::string> calls;
    list.Add(nullptr, [&](int v) { calls.push_back("a" + std::to_string(v)); });
    list.Add(owner, [&](int v) { calls.push_back("owned" + std::to_string(v)); });
    list.Add(nullptr,
             [&](int v)
             {
                 calls.push_back("c" + std::to_string(v));
                 // Added while the list is being walked, so it has to wait for the next Invoke.
                 list.Add(nullptr, [&](int) { calls.push_back("late"); });
             });
    list.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "owned1", "c1"}));

    calls.clear();
    SceneObject::Destroy(owner);
    // Carries out the pending destruction without stepping a frame; from here on the owned handler
    // is skipped.
    rt.FlushDestroyed();
    // Only the handler added by the first Invoke says "late" here. The one that c2 adds now waits
    // in its turn.
    list.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "c2", "late"}));
}

TEST(CallbackListTest, HandlerRemovingItselfOrOthersDuringInvoke)
{
    CallbackList<> list;
    int a = 0, b = 0;
    CallbackList<>::Id idB = 0;
    // Both ids are captured by reference because they get their values only after the lambda is
    // made. The first Invoke removes both handlers, and the second must not run even in the pass
    // under way.
    CallbackList<>::Id idA = list.Add(nullptr,
                                      [&]
                                      {
                                          ++a;
                                          list.Remove(idA);
                                          list.Remove(idB);
                                      });
    idB = list.Add(nullptr, [&] { ++b; });
    list.Invoke();
    list.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(list.Count(), 0u);
    CallbackList<> empty;
    empty.Invoke(); // nothing to do, nothing to fail
    EXPECT_EQ(empty.Count(), 0u);
}

TEST(RefTest, ReadsNoneAfterDestructionEvenWhenTheSlotIsReused)
{
    Runtime rt;
    SceneObject* a = SceneObject::Create("A");
    Ref<SceneObject> ref = a;
    Ref<Transform> tref = &a->GetTransform();
    SceneObject::Destroy(a);
    rt.FlushDestroyed();
    SceneObject* b = SceneObject::Create("B"); // may take the freed slot
    // If B takes A's slot, the address alone cannot tell them apart, so the reference has to
    // notice that the occupant changed.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(tref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_TRUE(Ref<SceneObject>(b));
    EXPECT_FALSE(Ref<SceneObject>());
}

TEST(RandomTest, RangesAndDeterminism)
{
    Random::InitState(42);
    std::vector<int> first;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
    {
        const int v = Random::Range(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5) << "the integer maximum is excluded";
        seen.insert(v);
        // Unlike the integer overload, this one may return its maximum, so the upper check is
        // inclusive.
        const float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        const float u = Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        ASSERT_LE(Random::InsideUnitSphere().SqrMagnitude(), 1.0f + 1e-6f);
    }
    // All of 0 to 4 turned up. The fixed seed makes the outcome the same on every run.
    EXPECT_EQ(seen.size(), 5u);
    // An empty range gives its minimum.
    EXPECT_EQ(Random::Range(3, 3), 3);
    Random::InitState(7);
    for (int i = 0; i < 10; ++i)
        first.push_back(Random::Range(0, 1000));
    Random::InitState(7);
    for (int v : first)
        EXPECT_EQ(Random::Range(0, 1000), v);
}

TEST(LogTest, ThresholdAndGlobalSwitch)
{
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
    // Info falls below this threshold; Error would pass it but meets the global switch. Only the
    // middle line arrives.
    Log::SetThreshold(LogLevel::Warning);
    Log::Info("hidden");
    Log::Warning("shown");
    Log::SetEnabled(false);
    Log::Error("off");
    Log::SetEnabled(true);
    Log::SetThreshold(LogLevel::Info);
    Log::SetSink(nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"shown"});
}

TEST(TimeTest, FrameTimeIsCappedAndScaled)
{
    Runtime rt;
    Time::SetTimeScale(0.5f);
    rt.Step(2.0f);
    // The 2 s frame is capped first and scaled afterwards, so the scaled time is half the cap and
    // not half of 2 s.
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), Time::k_MaxFrameTime);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::k_MaxFrameTime * 0.5f);
    EXPECT_EQ(Time::FrameCount(), 1);
    Time::SetTimeScale(-3);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST(TimeTest, FixedStepsFollowScaledTime)
{
    Runtime rt;
    struct Counter : Component
    {
        int n = 0;
        float dt = 0;
        void OnFixedUpdate() override
        {
            ++n;
            // Within a fixed step DeltaTime reads the step length, not the 1/60 s of the frame.
            dt = Time::DeltaTime();
        }
    };
    auto& c = SceneObject::Create("C")->AddComponent<Counter>();
    for (int i = 0; i < 60; ++i)
        rt.Step(1.0f / 60); // one second
    // One second holds 1 / 0.02 = 50 steps, and the tolerance allows for one that rounding moves
    // across the boundary. At a scale of 0.1 the same frames give 0.1 s, so 5 steps.
    EXPECT_NEAR(c.n, 50, 1);
    EXPECT_FLOAT_EQ(c.dt, 0.02f);
    c.n = 0;
    Time::SetTimeScale(0.1f);
    for (int i = 0; i < 60; ++i)
        rt.Step(1.0f / 60);
    EXPECT_NEAR(c.n, 5, 1);
}

} // namespace
