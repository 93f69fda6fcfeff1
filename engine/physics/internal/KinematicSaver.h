#pragma once
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btAlignedObjectArray.h>

namespace engine::physics_detail
{

/// Gives each awake kinematic body the velocities of its last move, as Bullet's world does before a
/// step, but keeps the turn of a body that did not turn: a walking crowd mostly slides along without
/// turning, and Bullet works out the same angle from the same basis again for each of them each step.
class KinematicSaver
{
public:
    /// Room for `objects` world objects (never shrinks).
    void Reserve(int objects);
    /// Bullet's saveKinematicState over the world's objects, to the bit.
    void Save(const btAlignedObjectArray<btCollisionObject*>& objects, btScalar timeStep);

private:
    // The turn Bullet worked out, for the body at this index, when it kept `basis` over a step of
    // `step` (known: it did).
    struct StillTurn
    {
        bool known = false;
        btMatrix3x3 basis;
        btVector3 angular;
        btScalar step = 0;
    };

    void SaveOne(btRigidBody& body, StillTurn& memo, btScalar timeStep);

    btAlignedObjectArray<StillTurn> m_memos; // by the object's index in the world
};

} // namespace engine::physics_detail
