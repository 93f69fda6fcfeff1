#pragma once
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace engine::physics_detail
{

/// Bullet's sequential impulse solver with its scratch pools kept large enough. Bullet sizes some of
/// them to the exact need of each solve, so every step with a few more joint rows or bodies than any
/// before takes a new block. Here they are sized up front for what the world can hold (Reserve) and,
/// past that, grow to at least twice their size, so a peak of flying ragdolls costs no allocation
/// once the world has been told its contents.
///
/// Its passes are Bullet's own, in Bullet's order and arithmetic, with the row maths inline and the
/// passes past the world's count walking only the joint rows that asked for them (a doll pulled hard
/// takes 50 passes while the rest of the crowd's rows take 10).
class PooledSolver final : public btSequentialImpulseConstraintSolver
{
public:
    /// Most rows one joint can add (hinges and cone twists with every limit on use six).
    static constexpr int k_RowsPerJoint = 6;

    /// Makes room for a solve of `bodies` bodies, `joints` joints and `contacts` contact points (one
    /// friction row each, as the world solves).
    void Reserve(int bodies, int joints, int contacts);

protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                          btPersistentManifold** manifolds, int numManifolds,
                                          btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info,
                                          btIDebugDraw* debugDrawer) override;
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds,
                                  btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

private:
    void Ensure(int bodies, int joints, int contacts, int frictionsPerContact, bool doubling);
    void SolveJointRows(int iteration, btScalar& most);
    btScalar SolveLongJointRows(int iteration, int worldPasses);
    void SolveContacts(btScalar& most);

    // Joint rows (in solve order) that take more passes than the world's count; found at the first
    // such pass of each solve.
    btAlignedObjectArray<int> m_longRows;
    bool m_longRowsFound = false;
};

} // namespace engine::physics_detail
