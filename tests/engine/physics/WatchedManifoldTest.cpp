// The dispatcher's watched manifolds follow Bullet's list of live ones as manifolds come and go in
// any order (Bullet moves its last one into each freed place): the walk after a tick sees exactly
// the live manifolds the test passed, and nothing freed.
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/internal/PooledDispatcher.h"

namespace
{

using engine::physics_detail::PooledDispatcher;

constexpr int k_Objects = 8;

// Watched: manifolds whose first object has an odd user index.
bool OddFirst(const btPersistentManifold& m)
{
    return m.getBody0()->getUserIndex() % 2 != 0;
}

struct ReleaseCase
{
    const char* name;
    std::vector<int> order; // which of the first manifolds made go, in turn
};

class WatchedManifoldTest : public ::testing::TestWithParam<ReleaseCase>
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < k_Objects; ++i)
        {
            objects[i].setCollisionShape(&sphere); // Bullet reads its contact thresholds
            objects[i].setUserIndex(i);
        }
        for (int i = 0; i < k_Objects; ++i)
            made.push_back(Make(i));
    }

    btPersistentManifold* Make(int i)
    {
        btPersistentManifold* m = dispatcher.getNewManifold(&objects[i], &objects[(i + 1) % k_Objects]);
        live.push_back(m);
        return m;
    }

    void Release(btPersistentManifold* m)
    {
        live.erase(std::find(live.begin(), live.end(), m));
        dispatcher.releaseManifold(m);
    }

    // The live manifolds the test passes, against what the dispatcher watches, as sets.
    void ExpectWatchedAreTheLivePassing(const std::string& when)
    {
        std::vector<btPersistentManifold*> expected;
        for (btPersistentManifold* m : live)
            if (OddFirst(*m)) expected.push_back(m);
        std::vector<btPersistentManifold*> watched = dispatcher.Watched();
        std::sort(expected.begin(), expected.end());
        std::sort(watched.begin(), watched.end());
        EXPECT_EQ(watched, expected) << when;
    }

    btDefaultCollisionConfiguration config;
    PooledDispatcher dispatcher{config, &OddFirst};
    btSphereShape sphere{0.5f};
    btCollisionObject objects[k_Objects];
    std::vector<btPersistentManifold*> made; // in the order made
    std::vector<btPersistentManifold*> live;
};

TEST_P(WatchedManifoldTest, WatchedStayTheLiveOnesThatPassAsManifoldsComeAndGo)
{
    ExpectWatchedAreTheLivePassing("after making");
    for (int k : GetParam().order)
    {
        Release(made[static_cast<std::size_t>(k)]);
        ExpectWatchedAreTheLivePassing("after releasing " + std::to_string(k));
    }
    // New ones take the places freed.
    Make(1);
    Make(2);
    ExpectWatchedAreTheLivePassing("after making two more");
    // What the test reads changed: every live one is tested again.
    for (int i = 0; i < k_Objects; ++i)
        objects[i].setUserIndex(i + 1);
    dispatcher.Rewatch();
    ExpectWatchedAreTheLivePassing("after the rewatch");
    while (!live.empty())
        Release(live.front());
    EXPECT_TRUE(dispatcher.Watched().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Orders, WatchedManifoldTest,
    ::testing::Values(ReleaseCase{"None", {}}, ReleaseCase{"LastFirst", {7, 6, 5, 4}},
                      ReleaseCase{"FirstFirst", {0, 1, 2, 3}},
                      // Watched ones from the middle, so Bullet's moved last one is watched too.
                      ReleaseCase{"WatchedFromTheMiddle", {3, 1, 5}}, ReleaseCase{"UnwatchedOnly", {2, 0, 6}},
                      ReleaseCase{"All", {4, 7, 0, 3, 6, 1, 5, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
