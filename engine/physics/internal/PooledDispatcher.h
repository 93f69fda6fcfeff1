#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace engine::physics_detail
{

/// Bullet's collision dispatcher whose list of live manifolds can be sized ahead (Bullet grows it
/// only as manifolds come, at a peak of touching pairs in play).
class PooledDispatcher final : public btCollisionDispatcher
{
public:
    explicit PooledDispatcher(btCollisionConfiguration& config) : btCollisionDispatcher(&config) {}

    /// Room for `manifolds` live manifolds (never shrinks).
    void Reserve(int manifolds)
    {
        if (manifolds > m_manifoldsPtr.capacity()) m_manifoldsPtr.reserve(manifolds);
    }
};

} // namespace engine::physics_detail
