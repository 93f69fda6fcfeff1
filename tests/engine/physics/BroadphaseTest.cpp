// The split broadphase refits and searches active proxies its own way: moved side by side with
// Bullet's own broadphase, the same boxes must give the same pairs in the same order (the solver
// meets contacts in the pair cache's order) and the same refit counts (they pace the trees' tuning).
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "engine/physics/internal/SplitBroadphase.h"

namespace physics_test
{
namespace
{

using engine::physics_detail::SplitBroadphase;

struct MoveCase
{
    const char* name;
    float stride;      // largest move of a box per step
    int teleportEvery; // every so many steps one box jumps far away (0: never)
    int restEvery;     // every so many steps the boxes hold still for a few steps (0: never)
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class Dice
{
public:
    // In [-1, 1).
    float Next()
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>(static_cast<std::int64_t>(m_state >> 40) - (1 << 23)) / (1 << 23);
    }

private:
    std::uint64_t m_state = 12345;
};

using PairIds = std::vector<std::pair<int, int>>;

PairIds Pairs(btBroadphaseInterface& bp)
{
    PairIds ids;
    btBroadphasePairArray& pairs = bp.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
        ids.emplace_back(pairs[i].m_pProxy0->m_uniqueId, pairs[i].m_pProxy1->m_uniqueId);
    return ids;
}

class SideBySide
{
public:
    static constexpr int k_Boxes = 40;

    SideBySide() : m_dispatcher(&m_config)
    {
        for (int i = 0; i < k_Boxes; ++i)
        {
            btVector3 c(4 * m_dice.Next(), 2 * m_dice.Next(), 4 * m_dice.Next());
            m_centres.push_back(c);
            Add(m_split, m_splitProxies, c);
            Add(m_bullet, m_bulletProxies, c);
        }
    }
    ~SideBySide()
    {
        for (btBroadphaseProxy* p : m_splitProxies)
            m_split.destroyProxy(p, &m_dispatcher);
        for (btBroadphaseProxy* p : m_bulletProxies)
            m_bullet.destroyProxy(p, &m_dispatcher);
    }
    SideBySide(const SideBySide&) = delete;
    SideBySide& operator=(const SideBySide&) = delete;

    void Step(const MoveCase& c, int step)
    {
        const bool resting = c.restEvery > 0 && step % c.restEvery < 4;
        for (int i = 0; i < k_Boxes; ++i)
        {
            if (resting) continue; // boxes not refitted for a few steps
            btVector3& centre = m_centres[static_cast<std::size_t>(i)];
            centre += c.stride * btVector3(m_dice.Next(), m_dice.Next(), m_dice.Next());
            if (c.teleportEvery > 0 && step % c.teleportEvery == 0 && i == step % k_Boxes)
                centre = btVector3(-centre.x(), centre.y() + 3, -centre.z());
            Move(i, centre);
        }
        m_split.calculateOverlappingPairs(&m_dispatcher);
        m_bullet.calculateOverlappingPairs(&m_dispatcher);
    }

    SplitBroadphase m_split;
    btDbvtBroadphase m_bullet;

private:
    void Add(btBroadphaseInterface& bp, std::vector<btBroadphaseProxy*>& proxies, const btVector3& c)
    {
        // No collision object: an active proxy to the split broadphase.
        proxies.push_back(bp.createProxy(c - m_half, c + m_half, 0, nullptr, -1, -1, &m_dispatcher));
    }
    void Move(int i, const btVector3& c)
    {
        const auto k = static_cast<std::size_t>(i);
        m_split.setAabb(m_splitProxies[k], c - m_half, c + m_half, &m_dispatcher);
        m_bullet.setAabb(m_bulletProxies[k], c - m_half, c + m_half, &m_dispatcher);
    }

    btDefaultCollisionConfiguration m_config;
    btCollisionDispatcher m_dispatcher;
    Dice m_dice;
    const btVector3 m_half{0.4f, 0.6f, 0.3f};
    std::vector<btVector3> m_centres;
    std::vector<btBroadphaseProxy*> m_splitProxies;
    std::vector<btBroadphaseProxy*> m_bulletProxies;
};

class BroadphaseTest : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(BroadphaseTest, ActiveProxiesPairAsInBulletsBroadphase)
{
    SideBySide world;
    for (int step = 1; step <= 120; ++step)
    {
        world.Step(GetParam(), step);
        ASSERT_EQ(Pairs(world.m_split), Pairs(world.m_bullet)) << "step " << step;
        ASSERT_EQ(world.m_split.m_updates_call, world.m_bullet.m_updates_call) << "step " << step;
        ASSERT_EQ(world.m_split.m_updates_done, world.m_bullet.m_updates_done) << "step " << step;
    }
    EXPECT_GT(world.m_split.m_updates_done, 0u); // boxes did leave their fattened ones
    EXPECT_FALSE(Pairs(world.m_split).empty());
}

// Small moves stay inside a fattened box for a while; large ones leave it every step; a box far from
// its old one is refitted without the fattening; a box at rest long enough goes to Bullet's fixed tree
// and comes back when it moves.
INSTANTIATE_TEST_SUITE_P(Moves, BroadphaseTest,
                         ::testing::Values(MoveCase{"small", 0.02f, 0, 0}, MoveCase{"large", 0.3f, 0, 0},
                                           MoveCase{"teleports", 0.05f, 3, 0}, MoveCase{"rests", 0.1f, 0, 9}),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

} // namespace
} // namespace physics_test
