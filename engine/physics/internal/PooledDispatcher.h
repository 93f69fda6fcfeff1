#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <vector>

namespace engine::physics_detail
{

/// Bullet's collision dispatcher whose list of live manifolds can be sized ahead (Bullet grows it
/// only as manifolds come, at a peak of touching pairs in play). It also keeps the live manifolds a
/// test passed, so a walk over the ones that matter passes the rest (a crowd's contacts nobody
/// hears) by without a look.
class PooledDispatcher final : public btCollisionDispatcher
{
public:
    /// Whether a manifold is watched, from what it joins.
    using WatchTest = bool (*)(const btPersistentManifold&);

    PooledDispatcher(btCollisionConfiguration& config, WatchTest test)
        : btCollisionDispatcher(&config), m_test(test)
    {
    }

    /// Room for `manifolds` live manifolds (never shrinks).
    void Reserve(int manifolds);

    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
    void releaseManifold(btPersistentManifold* manifold) override;

    /// The live manifolds the test passed, in no particular order.
    const std::vector<btPersistentManifold*>& Watched() const { return m_watched; }
    /// Puts every live manifold to the test again (what it reads has changed).
    void Rewatch();
    /// Stops watching `m` (the last watched one takes its place in Watched()).
    void Unwatch(const btPersistentManifold& m);

private:
    void Watch(btPersistentManifold& m);

    WatchTest m_test;
    // By a live manifold's place in Bullet's list (its m_index1a): its place in m_watched, or -1.
    std::vector<int> m_slots;
    std::vector<btPersistentManifold*> m_watched;
};

} // namespace engine::physics_detail
