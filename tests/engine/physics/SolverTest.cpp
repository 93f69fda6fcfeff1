// The world's solver walks its rows its own way (inline row maths, later passes over the joints that
// asked for them only): stepped side by side with Bullet's own solver, the same scene must come out
// the same to the bit.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/internal/PooledSolver.h"

namespace physics_test
{
namespace
{

using engine::physics_detail::PooledSolver;

// Builds the same Bullet scene twice, once with Bullet's sequential impulse solver and once with
// PooledSolver, and steps both in turn. After each simulated second the body states are compared
// as raw bytes, so even a difference in the last bit of one float fails. Each case varies the
// solver passes or the rolling friction. Both scenes are built from the same case by the same
// constructor, so bodies and joints are added in the same order and the solver is the only
// difference.
struct SolverCase
{
    const char* name;
    int worldPasses;
    int jointPasses; // the knocked doll's joints; 0: the world's count
    float rollingFriction;
};

// A floor, a doll of three parts (a hinge and a cone twist) knocked sideways and up so it tumbles onto
// the floor, and a few crates dropped on the floor and on each other: joint rows, contact rows,
// friction and rolling friction all take part.
class Scene
{
public:
    Scene(std::unique_ptr<btConstraintSolver> solver, const SolverCase& c)
        : m_dispatcher(&m_config), m_solver(std::move(solver)),
          m_world(&m_dispatcher, &m_broadphase, m_solver.get(), &m_config)
    {
        m_world.getSolverInfo().m_numIterations = c.worldPasses;
        // Bullet takes half extents, so the floor is 1 thick and its top lies at y = 0.
        Add(std::make_unique<btBoxShape>(btVector3(20, 0.5f, 20)), 0, {0, -0.5f, 0});
        btRigidBody& pelvis = Add(std::make_unique<btCapsuleShape>(0.3f, 1.0f), 0.5f, {0, 1.5f, 0});
        btRigidBody& head = Add(std::make_unique<btSphereShape>(0.22f), 0.6f, {0, 2.5f, 0});
        btRigidBody& arm = Add(std::make_unique<btCapsuleShape>(0.09f, 0.5f), 0.6f, {0.5f, 1.8f, 0});
        // Both pivots meet at the same height: 1.5 + 0.75 from the pelvis and 2.5 - 0.25 from the
        // head give 2.25.
        auto hinge =
            std::make_unique<btHingeConstraint>(pelvis, head, btVector3(0, 0.75f, 0), btVector3(0, -0.25f, 0),
                                                btVector3(1, 0, 0), btVector3(1, 0, 0));
        hinge->setLimit(-0.6f, 0.6f);
        btTransform atPelvis(btQuaternion::getIdentity(), btVector3(0.3f, 0.3f, 0));
        btTransform atArm(btQuaternion::getIdentity(), btVector3(-0.2f, 0.3f, 0));
        auto cone = std::make_unique<btConeTwistConstraint>(pelvis, arm, atPelvis, atArm);
        cone->setLimit(1.2f, 1.2f, 0.35f);
        for (btTypedConstraint* joint :
             {static_cast<btTypedConstraint*>(hinge.get()), static_cast<btTypedConstraint*>(cone.get())})
        {
            // With 0 no override is set, and the joint runs for the world's count of passes.
            if (c.jointPasses > 0) joint->setOverrideNumSolverIterations(c.jointPasses);
            // The second argument turns off collisions between the two linked bodies, so the
            // doll's parts do not push against the neighbour they are jointed to.
            m_world.addConstraint(joint, true);
        }
        m_joints.push_back(std::move(hinge));
        m_joints.push_back(std::move(cone));
        // Crates are 0.8 across and start 0.9 apart in height, so there is a gap of 0.1 under each
        // one. The sideways shift of 0.3 leaves them overlapping from above, so they fall onto
        // each other.
        for (int i = 0; i < 4; ++i)
        {
            btRigidBody& crate = Add(std::make_unique<btBoxShape>(btVector3(0.4f, 0.4f, 0.4f)), 1,
                                     {-2.0f + 0.3f * i, 0.5f + 0.9f * i, 0.1f * i});
            crate.setRollingFriction(c.rollingFriction);
        }
        pelvis.setLinearVelocity({6, 9, 1});
        pelvis.setAngularVelocity({0, 0, 4});
    }

    void Step(int steps)
    {
        // With 0 as the substep limit Bullet takes exactly one step of the time passed in, so 60
        // calls make one second and no leftover time is carried over.
        for (int i = 0; i < steps; ++i)
            m_world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
    }

    // Every moving body's place and speed, as bytes.
    std::vector<unsigned char> State() const
    {
        std::vector<unsigned char> bytes;
        const auto put = [&bytes](const btVector3& v)
        {
            const auto* p = reinterpret_cast<const unsigned char*>(v.m_floats);
            // A btVector3 stores four scalars, but only x, y and z are copied; the fourth is no
            // part of the position or speed and must not decide the comparison.
            bytes.insert(bytes.end(), p, p + 3 * sizeof(btScalar));
        };
        // The floor is in this list too and adds the same bytes each time. Bodies are written in
        // the order they were added, so equal offsets in two scenes mean the same body.
        for (const auto& body : m_bodies)
        {
            const btTransform& t = body->getWorldTransform();
            put(t.getOrigin());
            for (int r = 0; r < 3; ++r)
                put(t.getBasis()[r]);
            put(body->getLinearVelocity());
            put(body->getAngularVelocity());
        }
        return bytes;
    }

    // Joints and bodies are declared after the world and so are destroyed before it. They are
    // taken out first, joints before the bodies they link, so that the world is not left holding
    // pointers to freed objects.
    ~Scene()
    {
        for (auto& joint : m_joints)
            m_world.removeConstraint(joint.get());
        for (auto& body : m_bodies)
            m_world.removeRigidBody(body.get());
    }
    // The world holds raw pointers to this object's own members, which a copy would go on sharing.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

private:
    // Mass 0 makes a static body and keeps its inertia at zero. The returned reference stays valid
    // as more bodies are added, because the vector moves only the owning pointers.
    btRigidBody& Add(std::unique_ptr<btCollisionShape> shape, btScalar mass, const btVector3& at)
    {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        // There is no motion state, so the body takes its start position from here; it has to be
        // set before the body is constructed.
        info.m_startWorldTransform.setOrigin(at);
        info.m_friction = 0.6f;
        auto body = std::make_unique<btRigidBody>(info);
        // Keeps bodies from falling asleep, so the solver has work in each step up to the end of
        // the run.
        body->setActivationState(DISABLE_DEACTIVATION);
        m_world.addRigidBody(body.get());
        m_shapes.push_back(std::move(shape));
        m_bodies.push_back(std::move(body));
        return *m_bodies.back();
    }

    // Declaration order matters: the dispatcher is built from the config, and the world from the
    // dispatcher, broadphase, solver and config, so all of these must exist before it and outlive
    // it.
    btDefaultCollisionConfiguration m_config;
    btCollisionDispatcher m_dispatcher;
    btDbvtBroadphase m_broadphase;
    std::unique_ptr<btConstraintSolver> m_solver;
    btDiscreteDynamicsWorld m_world;
    std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
    std::vector<std::unique_ptr<btRigidBody>> m_bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> m_joints;
};

} // namespace

TEST(SolverTest, StepsTheSameBitsAsBulletsOwnSolver)
{
    const SolverCase cases[] = {
        {"world's passes for all", 10, 0, 0},
        {"joints at more passes than the world", 10, 50, 0},
        {"joints at fewer passes than the world", 10, 4, 0},
        {"rolling friction", 10, 50, 0.05f},
        {"one pass", 1, 0, 0},
    };
    for (const SolverCase& c : cases)
    {
        Scene bullet(std::make_unique<btSequentialImpulseConstraintSolver>(), c);
        Scene ours(std::make_unique<PooledSolver>(), c);
        const std::vector<unsigned char> start = ours.State();
        for (int second = 0; second < 3; ++second)
        {
            bullet.Step(60);
            ours.Step(60);
            // Comparing inside ASSERT_TRUE keeps the byte dump out of the failure message. A
            // mismatch ends the whole test, so the cases after it do not run.
            ASSERT_TRUE(bullet.State() == ours.State()) << c.name << ", after " << second + 1 << " s";
        }
        // Two scenes in which nothing happened would also match, so the end state must differ from
        // the start.
        EXPECT_FALSE(ours.State() == start) << c.name << ": the scene moved";
    }
}

} // namespace physics_test
