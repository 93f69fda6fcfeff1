#include "engine/physics/internal/PooledSolver.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

namespace engine::physics_detail
{

namespace
{

// Room for `n` elements; in a solve, a pool that must grow at least doubles, so growing stays rare.
template <class Array> void Fit(Array& a, int n, bool doubling)
{
    if (n > a.capacity()) a.reserve(doubling ? std::max(n, 2 * a.capacity()) : n);
}

} // namespace

void PooledSolver::Reserve(int bodies, int joints, int contacts)
{
    Ensure(bodies, joints, contacts, 1, false);
}

void PooledSolver::Ensure(int bodies, int joints, int contacts, int frictionsPerContact, bool doubling)
{
    // One more body for the fixed one every static object shares.
    Fit(m_tmpSolverBodyPool, bodies + 1, doubling);
    Fit(m_tmpConstraintSizesPool, joints, doubling);
    Fit(m_tmpSolverNonContactConstraintPool, joints * k_RowsPerJoint, doubling);
    Fit(m_orderNonContactConstraintPool, joints * k_RowsPerJoint, doubling);
    Fit(m_tmpSolverContactConstraintPool, contacts, doubling);
    Fit(m_tmpSolverContactFrictionConstraintPool, contacts * frictionsPerContact, doubling);
    Fit(m_orderTmpConstraintPool, contacts * frictionsPerContact, doubling);
    Fit(m_orderFrictionConstraintPool, contacts * frictionsPerContact, doubling);
}

btScalar PooledSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                    btPersistentManifold** manifolds, int numManifolds,
                                                    btTypedConstraint** constraints, int numConstraints,
                                                    const btContactSolverInfo& info,
                                                    btIDebugDraw* debugDrawer)
{
    int contacts = 0;
    int kinematic = 0; // a kinematic body a manifold brings in gets a solver body too (walkers hit)
    for (int i = 0; i < numManifolds; ++i)
    {
        const btPersistentManifold& m = *manifolds[i];
        contacts += m.getNumContacts();
        kinematic += m.getBody0()->isKinematicObject() + m.getBody1()->isKinematicObject();
    }
    const int frictions = (info.m_solverMode & SOLVER_USE_2_FRICTION_DIRECTIONS) ? 2 : 1;
    Ensure(numBodies + kinematic, numConstraints, contacts, frictions, true);
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
}

} // namespace engine::physics_detail
