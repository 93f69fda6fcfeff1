/*
 * Runs Bullet's sequential impulse solve with pools grown ahead of the setup and with its own
 * loops over the rows. The setup counts bodies, joints and contact points, sizes the pools and
 * drops the cached list of long joint rows. An ordinary iteration then solves joints, contacts,
 * friction and rolling friction in that order, while iterations past the world's count touch only
 * joint rows that ask for more. ResolveRow writes to the delta velocities of the solver bodies, so
 * the order of the rows affects the result.
 */
#include "engine/physics/internal/PooledSolver.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::physics_detail
{

namespace
{

// Room for `n` elements; in a solve, a pool that must grow at least doubles, so growing stays rare.
template <class Array> void Fit(Array& a, int n, bool doubling)
{
    // With a capacity of 80 and `n` of 100, doubling reserves 160 and an exact fit 100. A large
    // enough capacity is left alone.
    if (n > a.capacity()) a.reserve(doubling ? std::max(n, 2 * a.capacity()) : n);
}

void KeepLargest(btScalar& most, btScalar residual)
{
    // Squared so that a negative correction counts as much as a positive one, and to match the
    // squared residual Bullet compares with its threshold for stopping early.
    most = btMax(most, residual * residual);
}

#if defined(__SSE2__)

// Lanes x, y, z of a vector (Bullet's build keeps vectors as four floats, w unused).
__m128 Load(const btVector3& v)
{
    return _mm_loadu_ps(v.m_floats);
}

// x·x' + y·y' + z·z', added up in that order as Bullet's scalar dot does.
__m128 Dot(__m128 a, __m128 b)
{
    const __m128 p = _mm_mul_ps(a, b);
    // Only the lowest lane of the result is meaningful: the shuffle brings y down to it and movehl
    // brings z, while the w product is never added in.
    const __m128 xy = _mm_add_ss(p, _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1)));
    return _mm_add_ss(xy, _mm_movehl_ps(p, p));
}

// `v += change` on x, y and z only: w keeps what it held.
void AddXyz(btVector3& v, __m128 change)
{
    // _mm_set_epi32 takes its arguments from the highest lane down, so the 0 clears w and each -1
    // keeps all bits of x, y or z.
    const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    _mm_storeu_ps(v.m_floats, _mm_add_ps(Load(v), _mm_and_ps(change, xyz)));
}

// Bullet's internalApplyImpulse, lane by lane in its order of products.
void ApplyImpulse(btSolverBody& body, const btVector3& normal, const btVector3& angular, btScalar impulse)
{
    // A solver body with no rigid body behind it, such as the shared fixed one, takes no impulse.
    if (!body.m_originalBody) return;
    const __m128 i = _mm_set1_ps(impulse);
    AddXyz(
        body.m_deltaLinearVelocity,
        _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(Load(normal), Load(body.m_invMass)), i), Load(body.m_linearFactor)));
    AddXyz(body.m_deltaAngularVelocity, _mm_mul_ps(Load(angular), _mm_mul_ps(i, Load(body.m_angularFactor))));
}

// How fast the row's two bodies part along it from the impulses so far (x·x' + y·y' + z·z' for the
// linear and the turning part of each, as Bullet adds them).
btScalar Along(const btSolverBody& body, const btVector3& normal, const btVector3& cross)
{
    return _mm_cvtss_f32(_mm_add_ss(Dot(Load(normal), Load(body.m_deltaLinearVelocity)),
                                    Dot(Load(cross), Load(body.m_deltaAngularVelocity))));
}

#else

void ApplyImpulse(btSolverBody& body, const btVector3& normal, const btVector3& angular, btScalar impulse)
{
    // internalApplyImpulse expects the normal already scaled by the inverse mass. The SSE2 version
    // multiplies it in itself, so callers pass the bare normal to both.
    body.internalApplyImpulse(normal * body.internalGetInvMass(), angular, impulse);
}

btScalar Along(const btSolverBody& body, const btVector3& normal, const btVector3& cross)
{
    return normal.dot(body.m_deltaLinearVelocity) + cross.dot(body.m_deltaAngularVelocity);
}

#endif

// One row of the sequential impulse solve, in the order of Bullet's own row maths so the same inputs
// give the same bits; `Upper` says whether the row has an upper limit (contacts have none).
template <bool Upper> inline btScalar ResolveRow(btSolverBody& a, btSolverBody& b, btSolverConstraint& c)
{
    // m_rhs already accounts for the velocities the bodies had before the solve, so only the delta
    // velocities are subtracted below. The m_cfm term softens the row in proportion to the impulse
    // it already carries.
    btScalar delta = c.m_rhs - btScalar(c.m_appliedImpulse) * c.m_cfm;
    const btScalar alongA = Along(a, c.m_contactNormal1, c.m_relpos1CrossNormal);
    const btScalar alongB = Along(b, c.m_contactNormal2, c.m_relpos2CrossNormal);
    // m_jacDiagABInv turns a speed along the row into the impulse that cancels it. The two bodies
    // are subtracted one after the other because adding them first could round differently.
    delta -= alongA * c.m_jacDiagABInv;
    delta -= alongB * c.m_jacDiagABInv;
    // The limits apply to the accumulated impulse, not to this pass's change, so a later pass can
    // take back what an earlier one gave too much of. With 3 applied, a delta of -5 and a lower
    // limit of 0, the sum is -2, so delta becomes -3 and the applied impulse 0.
    const btScalar sum = btScalar(c.m_appliedImpulse) + delta;
    if (sum < c.m_lowerLimit)
    {
        delta = c.m_lowerLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_lowerLimit;
    }
    else if (Upper && sum > c.m_upperLimit)
    {
        delta = c.m_upperLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_upperLimit;
    }
    else
    {
        c.m_appliedImpulse = sum;
    }
    // By now delta is the clamped change, so the bodies receive what m_appliedImpulse recorded.
    ApplyImpulse(a, c.m_contactNormal1, c.m_angularComponentA, delta);
    ApplyImpulse(b, c.m_contactNormal2, c.m_angularComponentB, delta);
    return delta;
}

} // namespace

void PooledSolver::Reserve(int bodies, int joints, int contacts)
{
    // Assumes one friction row per contact; a solve with two friction directions grows those pools
    // in its setup if they are too small.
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
    // Sized as if every joint row were a long one, so filling the list needs no further allocation
    // while joints keep within k_RowsPerJoint rows.
    Fit(m_longRows, joints * k_RowsPerJoint, doubling);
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
        // Each flag adds 0 or 1, and a kinematic body in several manifolds is counted each time,
        // so the total may exceed the need but does not fall short of the kinematic bodies met
        // here.
        kinematic += m.getBody0()->isKinematicObject() + m.getBody1()->isKinematicObject();
    }
    const int frictions = (info.m_solverMode & SOLVER_USE_2_FRICTION_DIRECTIONS) ? 2 : 1;
    // Has to precede the base setup, which fills these pools.
    Ensure(numBodies + kinematic, numConstraints, contacts, frictions, true);
    // The setup builds new rows, so indices gathered in the previous solve no longer apply.
    m_longRowsFound = false;
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
}

btScalar PooledSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                            btPersistentManifold** manifolds, int numManifolds,
                                            btTypedConstraint** constraints, int numConstraints,
                                            const btContactSolverInfo& info, btIDebugDraw* debugDrawer)
{
    // These modes need Bullet's own loop: one reshuffles the row order between iterations, the
    // other solves each contact together with its friction.
    if (info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS))
        return btSequentialImpulseConstraintSolver::solveSingleIteration(iteration, bodies, numBodies,
                                                                         manifolds, numManifolds, constraints,
                                                                         numConstraints, info, debugDrawer);
    // Bullet iterates up to the largest override among the joints. With 10 world passes and a
    // joint asking for 25, iterations 10 to 24 come here and leave the contacts as they are.
    if (iteration >= info.m_numIterations) return SolveLongJointRows(iteration, info.m_numIterations);
    // Our hinges and cone twists are all solved as rows: none takes Bullet's old per-joint pass.
    btScalar most = 0;
    SolveJointRows(iteration, most);
    SolveContacts(most);
    return most;
}

void PooledSolver::SolveJointRows(int iteration, btScalar& most)
{
    for (int j = 0; j < m_tmpSolverNonContactConstraintPool.size(); ++j)
    {
        btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[m_orderNonContactConstraintPool[j]];
        // An override can also be lower than the world's count: a row with 4 is solved in
        // iterations 0 to 3 and then left alone.
        if (iteration < row.m_overrideNumSolverIterations)
            KeepLargest(most, ResolveRow<true>(m_tmpSolverBodyPool[row.m_solverBodyIdA],
                                               m_tmpSolverBodyPool[row.m_solverBodyIdB], row));
    }
}

btScalar PooledSolver::SolveLongJointRows(int iteration, int worldPasses)
{
    // Gathered on the first extra iteration and reused by the later ones of the same solve.
    if (!m_longRowsFound)
    {
        // Empties the list but keeps its capacity.
        m_longRows.resizeNoInitialize(0);
        for (int j = 0; j < m_tmpSolverNonContactConstraintPool.size(); ++j)
        {
            const int index = m_orderNonContactConstraintPool[j];
            // Rows at or below the world's count could not pass the iteration test below, since
            // extra iterations start at that count. Walking the order pool keeps the sequence the
            // ordinary passes use.
            if (m_tmpSolverNonContactConstraintPool[index].m_overrideNumSolverIterations > worldPasses)
                m_longRows.push_back(index);
        }
        m_longRowsFound = true;
    }
    btScalar most = 0;
    for (int j = 0; j < m_longRows.size(); ++j)
    {
        btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[m_longRows[j]];
        // Still tested per row, because joints may ask for different counts and the shorter ones
        // drop out first.
        if (iteration < row.m_overrideNumSolverIterations)
            KeepLargest(most, ResolveRow<true>(m_tmpSolverBodyPool[row.m_solverBodyIdA],
                                               m_tmpSolverBodyPool[row.m_solverBodyIdB], row));
    }
    return most;
}

void PooledSolver::SolveContacts(btScalar& most)
{
    for (int j = 0; j < m_tmpSolverContactConstraintPool.size(); ++j)
    {
        btSolverConstraint& row = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
        KeepLargest(most, ResolveRow<false>(m_tmpSolverBodyPool[row.m_solverBodyIdA],
                                            m_tmpSolverBodyPool[row.m_solverBodyIdB], row));
    }
    for (int j = 0; j < m_tmpSolverContactFrictionConstraintPool.size(); ++j)
    {
        btSolverConstraint& row = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
        // The contact loop above has already run, so this is the normal impulse as of the current
        // iteration.
        const btScalar pressed = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        // Without a pressing contact the row is skipped with its limits untouched; the negated
        // test turns NaN away too.
        if (!(pressed > 0)) continue;
        // The friction limit follows the pressure: a friction of 0.5 under an impulse of 8 allows
        // -4 to 4.
        row.m_lowerLimit = -(row.m_friction * pressed);
        row.m_upperLimit = row.m_friction * pressed;
        KeepLargest(most, ResolveRow<true>(m_tmpSolverBodyPool[row.m_solverBodyIdA],
                                           m_tmpSolverBodyPool[row.m_solverBodyIdB], row));
    }
    // Rolling rows have no order list here and are solved in pool order.
    for (int j = 0; j < m_tmpSolverContactRollingFrictionConstraintPool.size(); ++j)
    {
        btSolverConstraint& row = m_tmpSolverContactRollingFrictionConstraintPool[j];
        const btScalar pressed = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        if (!(pressed > 0)) continue;
        // The limit stops growing once the contact impulse passes 1: with a friction of 0.1, an
        // impulse of 0.5 allows 0.05, while 8 allows 0.1 and not 0.8.
        const btScalar limit = std::min(row.m_friction * pressed, row.m_friction);
        row.m_lowerLimit = -limit;
        row.m_upperLimit = limit;
        KeepLargest(most, ResolveRow<true>(m_tmpSolverBodyPool[row.m_solverBodyIdA],
                                           m_tmpSolverBodyPool[row.m_solverBodyIdB], row));
    }
}

} // namespace engine::physics_detail
