/*
 * Checks that enabling a PoolInitializer fills its pools, that disabling it empties them, and that
 * a pool gets the parent at its own index. The pool definitions and templates belong to the
 * fixture and outlive scenes, while the instances go when the initializer is disabled or its scene
 * is replaced. Tests build an initializer directly or through a scene load, then inspect the pool
 * definitions that it changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "engine/core/Transform.h"
#include "game/framework/PoolInitializer.h"

using namespace game;
using engine::Ref;
using engine::SceneObject;

namespace
{

class PoolInitializerTest : public framework_test::FrameworkFixture
{
protected:
    PoolInitializerTest()
    {
        people.poolObject.Reset(&person);
        popups.poolObject.Reset(&popup);
        // The other pool keeps its default of 5, so the two can be told apart by size.
        popups.defaultSpawnCount = 2;
    }
    // An initializer for `pools` with as many parents as given, built the way a scene load does.
    PoolInitializer& MakeInitializer(std::vector<PoolObjectDef*> pools, int parents)
    {
        // Enabling fills the pools, so it is held back until both lists are complete.
        engine::Runtime::LifecycleBatch batch;
        SceneObject* o = SceneObject::Create("Pools");
        PoolInitializer& init = o->AddComponent<PoolInitializer>();
        for (PoolObjectDef* p : pools)
            init.pools.emplace_back(p);
        for (int i = 0; i < parents; ++i)
            init.parents.emplace_back(&SceneObject::Create("Parent" + std::to_string(i))->GetTransform());
        return init;
    }

    framework_test::CodeTemplate person{"Person"};
    framework_test::CodeTemplate popup{"Popup"};
    PoolObjectDef people;
    PoolObjectDef popups;
};

TEST_F(PoolInitializerTest, EnablingFillsEachPoolUnderItsParent)
{
    PoolInitializer& init = MakeInitializer({&people, &popups}, 2);
    ASSERT_EQ(people.pool.size(), 5u);
    ASSERT_EQ(popups.pool.size(), 2u);
    EXPECT_EQ(people.parent.Get(), init.parents[0].Get());
    EXPECT_EQ(popups.parent.Get(), init.parents[1].Get());
    for (const auto& r : popups.pool)
    {
        EXPECT_EQ(r->GetTransform().Parent(), init.parents[1].Get());
        EXPECT_FALSE(r->ActiveSelf());
    }
}

TEST_F(PoolInitializerTest, DisablingDestroysTheInstancesAndReEnablingStartsAfresh)
{
    PoolInitializer& init = MakeInitializer({&people}, 1);
    // Disabling empties the pool, so the references are copied first to follow what becomes of the
    // instances.
    std::vector<Ref<SceneObject>> first(people.pool.begin(), people.pool.end());
    people.getObject(true, nullptr);
    init.SetEnabled(false);
    EXPECT_TRUE(people.pool.empty());
    // The instances are destroyed by the time this frame ends, which is when the copied references
    // must be empty.
    Frames(1);
    for (const auto& r : first)
        EXPECT_FALSE(r);

    init.SetEnabled(true);
    ASSERT_EQ(people.pool.size(), 5u);
    // Numbering begins at 0 again, which shows new instances and not a continued count.
    EXPECT_EQ(people.pool[0]->Name(), "Person_0");
    for (const auto& r : people.pool)
        EXPECT_FALSE(r->ActiveSelf());
}

TEST_F(PoolInitializerTest, PoolsWithoutAParentEntryGetNoHome)
{
    // The second pool has no parent at index 1; it is still filled, but its instances have no
    // parent.
    MakeInitializer({&people, &popups}, 1);
    EXPECT_TRUE(people.parent);
    EXPECT_FALSE(popups.parent);
    ASSERT_EQ(popups.pool.size(), 2u);
    EXPECT_EQ(popups.pool[0]->GetTransform().Parent(), nullptr);
}

TEST_F(PoolInitializerTest, MissingPoolEntriesAreSkipped)
{
    // The null entry takes up index 0, and the walk must go on to the pool after it.
    MakeInitializer({nullptr, &popups}, 2);
    EXPECT_EQ(popups.pool.size(), 2u);
}

TEST_F(PoolInitializerTest, PoolsSurviveASceneChangeButTheirInstancesDoNot)
{
    rt.Scenes().RegisterScene("Station",
                              [this](engine::Scene& s, std::string&)
                              {
                                  SceneObject* home = s.CreateObject("Home");
                                  PoolInitializer& init =
                                      s.CreateObject("Pools")->AddComponent<PoolInitializer>();
                                  init.pools.emplace_back(&people);
                                  init.parents.emplace_back(&home->GetTransform());
                                  return true;
                              });
    ASSERT_TRUE(rt.Scenes().LoadScene("Station"));
    Ref<SceneObject> first = people.pool[0];
    ASSERT_TRUE(rt.Scenes().LoadScene("Station"));
    EXPECT_FALSE(first);
    // Five and not ten: the old scene's instances left the pool before the new initializer filled
    // it.
    ASSERT_EQ(people.pool.size(), 5u);
    EXPECT_EQ(people.pool[0]->Name(), "Person_0");
    EXPECT_TRUE(people.parent);
}

} // namespace
