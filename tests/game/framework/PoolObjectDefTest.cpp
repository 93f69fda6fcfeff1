/*
 * Checks how PoolObjectDef fills, hands out, takes back, grows and destroys pooled scene objects.
 * The fixture supplies a template built in code, a pool that points at it and two possible parents
 * at different world positions, so reparenting shows up in coordinates. A typical test sets counts
 * and flags, calls Initialize with a home or null, takes instances with getObject, gives them back
 * with returnObject and then inspects def.pool directly. Settings must come before Initialize,
 * because that call already fills the pool. Destruction and the delayed routines only take effect
 * as frames pass, so those tests advance time themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/framework/PoolObjectDef.h"

using namespace game;
using engine::Ref;
using engine::SceneObject;
using engine::Vector3;

namespace
{

// Counts the lifecycle calls an instance gets.
class Tracker : public engine::Component
{
public:
    int created = 0, enabled = 0, disabled = 0;

protected:
    void OnCreate() override { ++created; }
    void OnEnable() override { ++enabled; }
    void OnDisable() override { ++disabled; }
};

class PoolTest : public framework_test::FrameworkFixture
{
protected:
    PoolTest()
    {
        // The parents are offset along different axes, so a wrong parent or a lost world position
        // gives visibly different numbers.
        home = SceneObject::Create("Home");
        home->GetTransform().SetPosition({10, 0, 0});
        elsewhere = SceneObject::Create("Elsewhere");
        elsewhere->GetTransform().SetPosition({0, 0, 50});
        def.poolObject.Reset(&source);
    }
    // Requests n active instances without naming a parent and returns them in request order. A
    // failed request leaves a null entry, so the result has n entries either way.
    std::vector<SceneObject*> Take(int n)
    {
        std::vector<SceneObject*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(def.getObject(true, nullptr));
        return out;
    }
    // The place in the pool's list tells old instances from newly made ones; -1 means the pool
    // does not hold the object.
    int IndexOf(const SceneObject* o) const
    {
        for (std::size_t i = 0; i < def.pool.size(); ++i)
            if (def.pool[i].Get() == o) return static_cast<int>(i);
        return -1;
    }

    // Declared before def, so it is destroyed after the pool that points at it. Its local position
    // (1, 2, 3) under the home at (10, 0, 0) gives the world position (11, 2, 3) that later tests
    // expect.
    framework_test::CodeTemplate source{"Passenger", [](SceneObject& o)
                                        {
                                            o.GetTransform().SetPosition({1, 2, 3});
                                            o.AddComponent<Tracker>();
                                        }};
    PoolObjectDef def;
    Ref<SceneObject> home;
    Ref<SceneObject> elsewhere;
};

// One growth scenario in which nothing is given back. Instances are therefore used up from the
// front of the list, and expectedLastIndex equals requests minus 1.
struct GrowthCase
{
    const char* name;
    int defaultSpawnCount;
    int makeExtraCount;
    bool filledFirst; // Initialize(home) before the requests, as a scene's initializer does
    int requests;
    std::size_t expectedSize;
    int expectedLastIndex;
};

class PoolGrowthTest : public PoolTest, public ::testing::WithParamInterface<GrowthCase>
{
};

TEST_P(PoolGrowthTest, GrowsInBatchesAndHandsOutTheFirstNewInstance)
{
    const GrowthCase& c = GetParam();
    def.defaultSpawnCount = c.defaultSpawnCount;
    def.makeExtraCount = c.makeExtraCount;
    // When this is skipped, the first getObject has to fill the pool itself.
    if (c.filledFirst) def.Initialize(&home->GetTransform());
    std::vector<SceneObject*> taken = Take(c.requests);
    // Fatal on purpose: the name check below dereferences this pointer.
    ASSERT_NE(taken.back(), nullptr);
    EXPECT_EQ(def.pool.size(), c.expectedSize);
    EXPECT_EQ(IndexOf(taken.back()), c.expectedLastIndex);
    EXPECT_EQ(taken.back()->Name(), "Passenger_" + std::to_string(c.expectedLastIndex));
    // All taken instances are still in use, so no two requests may have received the same one.
    for (std::size_t i = 0; i < taken.size(); ++i)
        for (std::size_t j = i + 1; j < taken.size(); ++j)
            EXPECT_NE(taken[i], taken[j]) << i << " and " << j;
}

// Example for NinthGrowsTwice: 5 instances serve requests 1 to 5, the sixth adds 3 (8 in all), the
// ninth adds 3 more, giving 11 with the ninth instance at index 8.
INSTANTIATE_TEST_SUITE_P(Cases, PoolGrowthTest,
                         ::testing::Values(GrowthCase{"SixthOfFiveGrowsByThree", 5, 3, true, 6, 8, 5},
                                           GrowthCase{"FiveOfFiveDoesNotGrow", 5, 3, true, 5, 5, 4},
                                           GrowthCase{"NinthGrowsTwice", 5, 3, true, 9, 11, 8},
                                           GrowthCase{"EmptyPoolFillsOnFirstRequest", 5, 3, false, 1, 5, 0},
                                           GrowthCase{"EmptyPoolThenGrows", 2, 1, false, 4, 4, 3},
                                           // Counts below 1 would leave nothing to hand out.
                                           GrowthCase{"ZeroExtraStillGrowsByOne", 5, 0, true, 7, 7, 6},
                                           GrowthCase{"NegativeDefaultStillMakesOne", -2, 3, false, 1, 1, 0},
                                           GrowthCase{"ZeroCountsStillServeEveryRequest", 0, 0, false, 3, 3,
                                                      2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoolTest, InstancesAreNumberedInCreationOrderAndAgainAfterDestroyAll)
{
    def.Initialize(nullptr);
    // Adds to the 5 instances from Initialize, and the numbering runs on across both batches: 5 +
    // 2 = 7, named 0 to 6.
    def.populateGroup(2);
    ASSERT_EQ(def.pool.size(), 7u);
    for (std::size_t i = 0; i < def.pool.size(); ++i)
        EXPECT_EQ(def.pool[i]->Name(), "Passenger_" + std::to_string(i));
    // No frame runs before the next request, so numbering has to restart at 0 even though the old
    // objects are only removed at the end of the frame.
    def.destroyAll();
    EXPECT_TRUE(def.pool.empty());
    SceneObject* first = def.getObject(true, nullptr);
    EXPECT_EQ(first->Name(), "Passenger_0");
}

TEST_F(PoolTest, NewInstancesAreInactiveUnderTheHomeKeepingTheirLocalPose)
{
    def.Initialize(&home->GetTransform());
    for (const auto& r : def.pool)
    {
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->ActiveSelf());
        EXPECT_EQ(r->GetTransform().Parent(), &home->GetTransform());
        // On creation the local pose is kept and the world pose shifts with the home, so world x
        // becomes 10 + 1 = 11. Handing an instance out works the other way round and keeps the
        // world pose.
        EXPECT_EQ(r->GetTransform().LocalPosition(), Vector3(1, 2, 3));
        EXPECT_EQ(r->GetTransform().Position(), Vector3(11, 2, 3));
        // Made, then put away: its components saw creation, enable and disable.
        const Tracker* t = r->GetComponent<Tracker>();
        EXPECT_EQ(t->created, 1);
        EXPECT_EQ(t->enabled, 1);
        EXPECT_EQ(t->disabled, 1);
    }
    EXPECT_EQ(source.instantiated, 5);
}

TEST_F(PoolTest, GivenBackInstanceIsHandedOutAgainWhileItIsTheFirstFree)
{
    def.Initialize(&home->GetTransform());
    std::vector<SceneObject*> taken = Take(3);
    def.returnObject(taken[1], true);
    EXPECT_EQ(def.getObject(true, nullptr), taken[1]);
    // Given back in the order 2, 0, yet 0 is handed out next: the lowest free place in the list
    // wins, not the most recent return.
    def.returnObject(taken[2], true);
    def.returnObject(taken[0], true);
    EXPECT_EQ(def.getObject(true, nullptr), taken[0]);
    EXPECT_EQ(source.instantiated, 5);
}

// Moving from the home to the other parent at (0, 0, 50) must not shift the object in the world,
// so its local position has to be recomputed, here to (11, 2, -47).
TEST_F(PoolTest, TakenInstanceMovesUnderTheCallersParentKeepingItsWorldPosition)
{
    def.Initialize(&home->GetTransform());
    SceneObject* o = def.getObject(true, &elsewhere->GetTransform());
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_EQ(o->GetTransform().Parent(), &elsewhere->GetTransform());
    EXPECT_EQ(o->GetTransform().Position(), Vector3(11, 2, 3));
}

// Being inactive is what marks an instance as free. A caller that takes one inactive must activate
// it before the next request, or both callers end up with the same object.
TEST_F(PoolTest, InstanceHandedOutInactiveIsStillFree)
{
    def.Initialize(nullptr);
    SceneObject* a = def.getObject(false, nullptr);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(def.getObject(true, nullptr), a);
}

TEST_F(PoolTest, InstanceInUseUnderAnInactiveParentIsNotHandedOutTwice)
{
    def.Initialize(nullptr);
    SceneObject* a = def.getObject(true, &elsewhere->GetTransform());
    // This makes the instance inactive in the hierarchy while its own flag stays on. The pool has
    // to judge by the own flag, or it would hand out an object that is still in use.
    elsewhere->SetActive(false);
    EXPECT_NE(def.getObject(true, nullptr), a);
}

// The pool's flag and the caller's argument are alternatives: either one alone sends the instance
// home, and it stays where it is only when both are false.
struct ReturnCase
{
    const char* name;
    bool returnToParentToReuse;
    bool returnToParent;
    bool goesHome;
};

class PoolReturnTest : public PoolTest, public ::testing::WithParamInterface<ReturnCase>
{
};

TEST_P(PoolReturnTest, ReturnedInstanceIsInactiveAndGoesHomeWhenAsked)
{
    const ReturnCase& c = GetParam();
    def.returnToParentToReuse = c.returnToParentToReuse;
    def.Initialize(&home->GetTransform());
    SceneObject* o = def.getObject(true, &elsewhere->GetTransform());
    // A position that matches neither parent nor the template, so the last check proves that going
    // home keeps the world position.
    o->GetTransform().SetPosition({4, 4, 4});
    def.returnObject(o, c.returnToParent);
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(o->GetTransform().Parent(), c.goesHome ? &home->GetTransform() : &elsewhere->GetTransform());
    EXPECT_EQ(o->GetTransform().Position(), Vector3(4, 4, 4));
}

INSTANTIATE_TEST_SUITE_P(Cases, PoolReturnTest,
                         ::testing::Values(ReturnCase{"AskedByTheCaller", false, true, true},
                                           ReturnCase{"AskedByThePool", true, false, true},
                                           ReturnCase{"AskedByBoth", true, true, true},
                                           ReturnCase{"NotAsked", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoolTest, ReturningWithoutAHomeOnlyDeactivates)
{
    def.Initialize(nullptr);
    SceneObject* o = def.getObject(true, &elsewhere->GetTransform());
    def.returnObject(o, true);
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(o->GetTransform().Parent(), &elsewhere->GetTransform());
    // Passes by returning normally: giving back null is allowed and does nothing.
    def.returnObject(nullptr, true);
}

// With the flag set, an instance is reusable only if it is inactive and also under the home. Of
// the two taken, the first fails the parent test and the second passes. The request after that
// finds nothing free, so the pool grows from 2 to 2 + 3 = 5 and the new instance sits at index 2.
TEST_F(PoolTest, ReuseUnderHomeOnlySkipsInstancesLeftElsewhereAndGrows)
{
    def.returnToParentToReuse = true;
    def.defaultSpawnCount = 2;
    def.Initialize(&home->GetTransform());
    std::vector<SceneObject*> taken = Take(2);
    for (SceneObject* o : taken)
        o->GetTransform().SetParent(&elsewhere->GetTransform());
    taken[0]->SetActive(false);        // deactivated in place, as DisableWithDelay does
    def.returnObject(taken[1], false); // the pool's flag still sends it home
    EXPECT_EQ(def.getObject(true, nullptr), taken[1]);
    SceneObject* fresh = def.getObject(true, nullptr);
    EXPECT_NE(fresh, taken[0]);
    EXPECT_EQ(def.pool.size(), 5u);
    EXPECT_EQ(IndexOf(fresh), 2);
}

// With no home, the parent an instance must have is null, so a parentless one counts as being at
// home. Otherwise the pool would grow on every request.
TEST_F(PoolTest, ReuseUnderHomeWithoutAHomeTakesParentlessInstances)
{
    def.returnToParentToReuse = true;
    SceneObject* a = def.getObject(true, nullptr); // fills without a home
    def.returnObject(a, true);
    EXPECT_EQ(def.getObject(true, nullptr), a);
}

TEST_F(PoolTest, GetObjectOnAnEmptiedPoolRefillsWithoutAHome)
{
    def.Initialize(&home->GetTransform());
    def.destroyAll();
    EXPECT_EQ(def.parent.Get(), &home->GetTransform()); // destroyAll keeps the home
    // Filling from getObject acts like Initialize with null, so the home that survived destroyAll
    // is cleared here. Call Initialize again to keep a home.
    SceneObject* o = def.getObject(true, nullptr);
    EXPECT_EQ(def.pool.size(), 5u);
    EXPECT_FALSE(def.parent);
    EXPECT_EQ(o->GetTransform().Parent(), nullptr);
    EXPECT_EQ(IndexOf(o), 0);
}

TEST_F(PoolTest, DestroyAllRemovesEveryInstanceAtTheEndOfTheFrame)
{
    def.Initialize(&home->GetTransform());
    Take(2);
    // Copied first because destroyAll empties the list at once, while the objects live until the
    // frame ends. The copied references show when they are really gone.
    std::vector<Ref<SceneObject>> made(def.pool.begin(), def.pool.end());
    def.destroyAll();
    EXPECT_TRUE(def.pool.empty());
    Frames(1);
    for (const auto& r : made)
        EXPECT_FALSE(r);
}

TEST_F(PoolTest, ReturnAllPutsEveryInstanceAwayAtHome)
{
    def.Initialize(&home->GetTransform());
    // The seventh request makes the pool grow from 5 to 8, so returnAll meets seven instances in
    // use and one that is already free.
    std::vector<SceneObject*> taken = Take(7);
    taken[3]->GetTransform().SetParent(&elsewhere->GetTransform());
    def.returnAll();
    ASSERT_EQ(def.pool.size(), 8u);
    for (const auto& r : def.pool)
    {
        EXPECT_FALSE(r->ActiveSelf());
        EXPECT_EQ(r->GetTransform().Parent(), &home->GetTransform());
    }
}

// Entries whose object was destroyed elsewhere stay in the list and keep their places. With all
// three unusable, the pool grows and the new instance lands at index 3, not 0.
TEST_F(PoolTest, InstancesDestroyedBehindThePoolsBackAreSkipped)
{
    def.defaultSpawnCount = 3;
    def.Initialize(nullptr);
    SceneObject::Destroy(def.pool[0].Get());
    SceneObject* dying = def.pool[1].Get();
    SceneObject::Destroy(dying);
    rt.FlushDestroyed();
    // This one only waits for the end of the frame; it must not be handed out either.
    SceneObject::Destroy(def.pool[2].Get());
    SceneObject* o = def.getObject(true, nullptr);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(IndexOf(o), 3);
    // Has to pass over the dead entries without touching them and still free the one live
    // instance.
    def.returnAll();
    Frames(1);
    EXPECT_EQ(def.getObject(true, nullptr), o);
}

TEST_F(PoolTest, PoolWithoutAWorkingTemplateHandsOutNothing)
{
    def.poolObject.Reset();
    EXPECT_EQ(def.getObject(true, nullptr), nullptr);
    EXPECT_TRUE(def.pool.empty());

    // A template that is present but fails to produce an object. The null result must not enter
    // the pool as an entry.
    struct Broken final : engine::ObjectTemplate
    {
        engine::SceneObject* InstantiateInto(engine::Scene&, engine::Transform*) const override
        {
            return nullptr;
        }
    } broken;
    def.poolObject.Reset(&broken);
    EXPECT_EQ(def.getObject(true, nullptr), nullptr);
    EXPECT_TRUE(def.pool.empty());
}

// Starts the pool's delayed routines.
class Starter : public engine::Component
{
};

struct DelayCase
{
    const char* name;
    bool returnRoutine; // ReturnWithDelay, else DisableWithDelay
    float timeScale;
    float delay;
    int framesBefore; // frames of 0.1 s during which it still runs
};

class PoolDelayTest : public PoolTest, public ::testing::WithParamInterface<DelayCase>
{
};

TEST_P(PoolDelayTest, DelayedRoutinesWaitScaledSeconds)
{
    const DelayCase& c = GetParam();
    def.Initialize(&home->GetTransform());
    SceneObject* o = def.getObject(true, &elsewhere->GetTransform());
    Starter& starter = SceneObject::Create("Starter")->AddComponent<Starter>();
    engine::Time::SetTimeScale(c.timeScale);
    starter.StartRoutine(c.returnRoutine ? def.ReturnWithDelay(o, c.delay)
                                         : def.DisableWithDelay(o, c.delay));
    Frames(c.framesBefore, 0.1f);
    EXPECT_TRUE(o->ActiveSelf());
    // Two frames rather than one, so rounding in the summed frame times cannot decide the result.
    Frames(2, 0.1f);
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(o->GetTransform().Parent(),
              c.returnRoutine ? &home->GetTransform() : &elsewhere->GetTransform());
}

INSTANTIATE_TEST_SUITE_P(Cases, PoolDelayTest,
                         ::testing::Values(DelayCase{"ReturnGoesHome", true, 1, 0.5f, 4},
                                           DelayCase{"DisableStaysInPlace", false, 1, 0.5f, 4},
                                           DelayCase{"SlowTimeStretchesTheWait", true, 0.5f, 0.5f, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoolTest, DelayedReturnOfADestroyedInstanceDoesNothing)
{
    def.Initialize(nullptr);
    SceneObject* o = def.getObject(true, nullptr);
    Starter& starter = SceneObject::Create("Starter")->AddComponent<Starter>();
    starter.StartRoutine(def.ReturnWithDelay(o, 0.1f));
    SceneObject::Destroy(o);
    // Runs well past the 0.1 s delay, so the routine wakes up, finds its instance gone and must
    // end by itself instead of failing or staying registered.
    Frames(5, 0.1f);
    EXPECT_FALSE(def.pool[0]);
    EXPECT_EQ(rt.Routines().Count(), 0u);
}

} // namespace
