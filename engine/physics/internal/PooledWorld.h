#pragma once
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <memory>

#include "engine/physics/internal/IslandBatch.h"

namespace engine::physics_detail
{

class PooledSolver;

/// Bullet's dynamics world with room made ahead for all it may hold: its object, body and joint lists,
/// the solver's pools, the island finder, the batches of islands and the broadphase pair cache grow
/// when the world is told it may hold more (Reserve, at creation of objects), not at a peak in play.
class PooledWorld final : public btDiscreteDynamicsWorld
{
public:
    /// How much the world may hold at once.
    struct Capacity
    {
        int objects = 0;  ///< Bullet objects: bodies and lone triggers
        int bodies = 0;   ///< rigid bodies, kinematic ones included
        int joints = 0;   ///< joints linked at once
        int contacts = 0; ///< contact points (and manifolds) solved in one step
        int pairs = 0;    ///< broadphase pairs
    };

    PooledWorld(btDispatcher& dispatcher, btBroadphaseInterface& broadphase, PooledSolver& solver,
                btCollisionConfiguration& config);

    /// Grows every pool to `c` (never shrinks).
    void Reserve(const Capacity& c);

    /// Whether an object can move between two internal steps of one fixed step.
    using MovesInStep = bool (*)(const btCollisionObject&);
    /// From the second internal step of a fixed step on (`moves` set), an object in the passive tree
    /// of the broadphase (a SplitBroadphase) that does not move keeps its box: refitting it would find
    /// the same box. Null: every box is refitted, as Bullet does.
    void SetRepeatStep(MovesInStep moves) { m_repeatMoves = moves; }

protected:
    void solveConstraints(btContactSolverInfo& info) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void updateAabbs() override;

private:
    void ReservePairs(int pairs);
    void PrimeIslands(int bodies, int manifolds);

    btCollisionConfiguration& m_config;
    PooledSolver& m_pooledSolver;
    int m_primedBodies = 0;
    int m_primedManifolds = 0;
    IslandBatch m_batch;
    MovesInStep m_repeatMoves = nullptr;
    btAlignedObjectArray<btRigidBody*> m_sweptBodies; // bodies with a motion threshold, this step
};

} // namespace engine::physics_detail
