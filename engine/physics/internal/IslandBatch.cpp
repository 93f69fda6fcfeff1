/*
 * Passes simulation islands to the constraint solver, either one by one or merged into larger
 * groups. Setup comes first in a step, then processIsland for each island, then a final Flush,
 * since a batch that never passed the size limit is still waiting and the next Setup would discard
 * it.
 */
#include "engine/physics/internal/IslandBatch.h"

#include <BulletDynamics/ConstraintSolver/btConstraintSolver.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

namespace engine::physics_detail
{

// A negative tag means no island, as for static bodies: tags -1 and 4 give 4.
int IslandBatch::IslandOf(const btTypedConstraint& c)
{
    const int a = c.getRigidBodyA().getIslandTag();
    return a >= 0 ? a : c.getRigidBodyB().getIslandTag();
}

void IslandBatch::Reserve(int bodies, int manifolds, int joints)
{
    if (bodies > m_bodies.capacity()) m_bodies.reserve(bodies);
    if (manifolds > m_manifolds.capacity()) m_manifolds.reserve(manifolds);
    if (joints > m_batchJoints.capacity()) m_batchJoints.reserve(joints);
}

// The solver info and joint list are kept by pointer and must outlive the step's last Flush.
// Resizing to zero keeps the reserved capacity.
void IslandBatch::Setup(btContactSolverInfo& info, btTypedConstraint** joints, int jointCount,
                        btIDebugDraw* debug)
{
    m_info = &info;
    m_joints = joints;
    m_jointCount = jointCount;
    m_debug = debug;
    m_bodies.resize(0);
    m_manifolds.resize(0);
    m_batchJoints.resize(0);
}

void IslandBatch::processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                int numManifolds, int islandId)
{
    btContactSolverInfo& info = *m_info;
    if (islandId < 0)
    {
        // Islands not split: everything in one solve.
        m_solver.solveGroup(bodies, numBodies, manifolds, numManifolds, m_joints, m_jointCount, info, m_debug,
                            &m_dispatcher);
        return;
    }
    // The island's joints sit together in the sorted list.
    int first = 0;
    // For joints in islands 2, 2, 5, 5, 5, 7 and island 5, first becomes 2 and count 3.
    while (first < m_jointCount && IslandOf(*m_joints[first]) != islandId)
        ++first;
    int count = 0;
    for (int i = first; i < m_jointCount; ++i)
        if (IslandOf(*m_joints[i]) == islandId) ++count;
    btTypedConstraint** joints = count > 0 ? m_joints + first : nullptr;
    if (info.m_minimumSolverBatchSize <= 1)
    {
        m_solver.solveGroup(bodies, numBodies, manifolds, numManifolds, joints, count, info, m_debug,
                            &m_dispatcher);
        return;
    }
    for (int i = 0; i < numBodies; ++i)
        m_bodies.push_back(bodies[i]);
    for (int i = 0; i < numManifolds; ++i)
        m_manifolds.push_back(manifolds[i]);
    for (int i = 0; i < count; ++i)
        m_batchJoints.push_back(joints[i]);
    // Bodies do not count towards the limit, and reaching it exactly is not enough: at 128, the
    // batch is solved from 129 manifolds and joints on.
    if (m_batchJoints.size() + m_manifolds.size() > info.m_minimumSolverBatchSize) Flush();
}

void IslandBatch::Flush()
{
    btContactSolverInfo& info = *m_info;
    // Empty arrays are passed as null, because element 0 does not exist in them.
    m_solver.solveGroup(m_bodies.size() ? &m_bodies[0] : nullptr, m_bodies.size(),
                        m_manifolds.size() ? &m_manifolds[0] : nullptr, m_manifolds.size(),
                        m_batchJoints.size() ? &m_batchJoints[0] : nullptr, m_batchJoints.size(), info,
                        m_debug, &m_dispatcher);
    m_bodies.resize(0);
    m_manifolds.resize(0);
    m_batchJoints.resize(0);
}

} // namespace engine::physics_detail
