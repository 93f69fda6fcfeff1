#pragma once
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletDynamics/ConstraintSolver/btContactSolverInfo.h>
#include <LinearMath/btAlignedObjectArray.h>

class btConstraintSolver;
class btDispatcher;
class btIDebugDraw;
class btTypedConstraint;

namespace engine::physics_detail
{

/// Hands the islands of a step to the solver, small ones gathered into batches, as Bullet's world
/// does; its batch arrays can be sized ahead (Reserve), where Bullet's grow at a peak in play.
class IslandBatch final : public btSimulationIslandManager::IslandCallback
{
public:
    IslandBatch(btConstraintSolver& solver, btDispatcher& dispatcher)
        : m_solver(solver), m_dispatcher(dispatcher)
    {
    }

    /// The island of a joint: that of its first body, or of the second if the first has none.
    static int IslandOf(const btTypedConstraint& c);

    /// Room for batches of up to `bodies` bodies, `manifolds` manifolds and `joints` joints.
    void Reserve(int bodies, int manifolds, int joints);
    /// Starts a step: `joints` sorted by island.
    void Setup(btContactSolverInfo& info, btTypedConstraint** joints, int jointCount, btIDebugDraw* debug);
    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                       int numManifolds, int islandId) override;
    /// Solves what the batch holds.
    void Flush();

private:
    btConstraintSolver& m_solver;
    btDispatcher& m_dispatcher;
    btContactSolverInfo* m_info = nullptr;
    btTypedConstraint** m_joints = nullptr;
    int m_jointCount = 0;
    btIDebugDraw* m_debug = nullptr;
    btAlignedObjectArray<btCollisionObject*> m_bodies;
    btAlignedObjectArray<btPersistentManifold*> m_manifolds;
    btAlignedObjectArray<btTypedConstraint*> m_batchJoints;
};

} // namespace engine::physics_detail
