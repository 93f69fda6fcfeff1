// The crowd on Bullet alone, set up the way our physics module sets it up (same broadphase, solver,
// pools and one step per frame), with trigger overlaps found the same way: manifold points at or
// below zero distance, compared with the previous step.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/peer/CrowdBackend.h"
#include "engine/physics/internal/CapsuleBoxCollision.h"

namespace
{

// Bullet multiplies velocity by (1 - damping)^dt, so 0.1 leaves 90 percent after one second. The
// engine backend's 0.1054 is about -ln(0.9), the same decay written as an exponential rate.
constexpr float k_Damping = 0.1f;

// Owns every Bullet object itself, since the world and the bodies hold only raw pointers to their
// parts and shapes. Each Step advances the world and then compares the area overlaps with those of
// the step before.
class RawBulletBackend final : public CrowdBackend
{
public:
    explicit RawBulletBackend(bool capsuleBox)
    {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 8192;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 16384;
        m_config = std::make_unique<btDefaultCollisionConfiguration>(info);
        m_dispatcher = std::make_unique<btCollisionDispatcher>(m_config.get());
        m_broadphase = std::make_unique<btDbvtBroadphase>();
        m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        // The module's own capsule-box contacts, so the difference left is the module's bookkeeping.
        if (capsuleBox) m_capsuleBox.Install(*m_dispatcher);
        m_world = std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(),
                                                            m_solver.get(), m_config.get());
    }
    // Takes the bodies out while they still exist. They are declared after m_world and so are
    // destroyed before it, and the world's own destructor would otherwise visit dead objects.
    // Going from the last index down keeps the remaining indices valid as the array shrinks.
    ~RawBulletBackend() override
    {
        for (int i = m_world->getNumCollisionObjects() - 1; i >= 0; --i)
            m_world->removeCollisionObject(m_world->getCollisionObjectArray()[i]);
    }

    void SetGravity(float g) override { m_world->setGravity({0, -g, 0}); }
    void AddFloor(float x, float y, float z) override
    {
        // btBoxShape takes half extents, hence the 0.5 on a full size.
        m_floorShape = std::make_unique<btBoxShape>(btVector3(x, y, z) * 0.5f);
        // Zero mass makes the body static, so it needs no inertia.
        btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, m_floorShape.get());
        m_floor = std::make_unique<btRigidBody>(ci);
        // Placed before it is added, so that it enters the broadphase at its final position. The
        // top face ends up at y = 0.
        m_floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), {0, -y * 0.5f, 0}));
        m_world->addRigidBody(m_floor.get());
    }
    void AddArea(const Vec3& centre, const Vec3& size) override
    {
        auto shape = std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f);
        btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, shape.get());
        auto area = std::make_unique<btRigidBody>(ci);
        // Contacts are still generated for such a body but the solver does not act on them, so
        // capsules pass through. Or-ing the flag in keeps the static flag already set.
        area->setCollisionFlags(area->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        area->setWorldTransform(btTransform(btQuaternion::getIdentity(), {centre.x, centre.y, centre.z}));
        area->setUserIndex(static_cast<int>(m_areas.size()));
        // Bullet's default filter keeps static bodies from pairing with each other, so an area
        // meets capsules but not the floor or another area.
        m_world->addRigidBody(area.get());
        m_areaShapes.push_back(std::move(shape));
        m_areas.push_back(std::move(area));
    }
    void AddCapsule(const Vec3& p) override
    {
        // One shape serves all capsules. Bullet's second argument is the cylinder part alone, so
        // the full height is 0.6 + 2 * 0.3 = 1.2.
        if (!m_capsuleShape) m_capsuleShape = std::make_unique<btCapsuleShape>(0.3f, 0.6f);
        btVector3 inertia;
        m_capsuleShape->calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, m_capsuleShape.get(), inertia);
        auto body = std::make_unique<btRigidBody>(ci);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), {p.x, p.y, p.z}));
        body->setFriction(0);
        body->setDamping(k_Damping, k_Damping);
        // Lets contacts turn the capsule about Y only, which keeps it upright.
        body->setAngularFactor({0, 1, 0});
        // Keeps a resting capsule simulated, so the cost of a step does not fall when the crowd
        // settles.
        body->setActivationState(DISABLE_DEACTIVATION);
        // Read before the push_back, so the number equals the body's place in m_bodies.
        // CountOverlaps uses it as half of a pair's key.
        body->setUserIndex(static_cast<int>(m_bodies.size()));
        m_world->addRigidBody(body.get());
        m_bodies.push_back(std::move(body));
    }
    Vec3 Position(int i) const override
    {
        const btVector3& o = Body(i).getWorldTransform().getOrigin();
        return {o.x(), o.y(), o.z()};
    }
    Vec3 Velocity(int i) const override
    {
        const btVector3& v = Body(i).getLinearVelocity();
        return {v.x(), v.y(), v.z()};
    }
    // Column 1 of the basis is the body's own Y axis in world space.
    float UpDotY(int i) const override { return Body(i).getWorldTransform().getBasis().getColumn(1).y(); }
    void SetVelocity(int i, const Vec3& v) override { Body(i).setLinearVelocity({v.x, v.y, v.z}); }
    void Impulse(int i, const Vec3& j) override { Body(i).applyCentralImpulse({j.x, j.y, j.z}); }
    void Teleport(int i, const Vec3& p) override
    {
        btRigidBody& b = Body(i);
        const btTransform t(btQuaternion::getIdentity(), {p.x, p.y, p.z});
        b.setWorldTransform(t);
        // setWorldTransform leaves Bullet's separate interpolation transform alone, so it has to
        // be moved as well.
        b.setInterpolationWorldTransform(t);
        b.setLinearVelocity({0, 0, 0});
        b.setAngularVelocity({0, 0, 0});
    }
    void Step(float dt) override
    {
        // Zero substeps selects Bullet's variable step: the world advances once by exactly dt,
        // with no leftover time stored for the next call.
        m_world->stepSimulation(dt, 0, dt);
        CountOverlaps();
    }
    int Enters() const override { return m_enters; }
    int Exits() const override { return m_exits; }

private:
    btRigidBody& Body(int i) const { return *m_bodies[static_cast<std::size_t>(i)]; }

    // Builds a sorted list of the area and body pairs touching now. Pairs missing from the
    // previous list are enters, and pairs found only in the previous list are exits.
    void CountOverlaps()
    {
        m_now.clear();
        const int count = m_dispatcher->getNumManifolds();
        for (int k = 0; k < count; ++k)
        {
            const btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(k);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            // Two solid bodies make an ordinary contact, which is no overlap with an area.
            if (a->hasContactResponse() && b->hasContactResponse()) continue;
            bool touching = false;
            // A manifold can keep points that are still slightly apart, so its existence alone
            // does not prove a touch. One point at or below zero is enough.
            for (int j = 0; j < m->getNumContacts() && !touching; ++j)
                touching = m->getContactPoint(j).getDistance() <= 0;
            if (!touching) continue;
            // Bullet may store the pair in either order; the one without contact response is the
            // area.
            const btCollisionObject* area = a->hasContactResponse() ? b : a;
            const btCollisionObject* body = area == a ? b : a;
            // Packs the pair into one sortable number: area 1 with body 5 gives (1 << 32) + 5. The
            // unsigned 32-bit cast stops a negative index from spreading into the area's half.
            m_now.push_back((static_cast<std::uint64_t>(area->getUserIndex()) << 32) |
                            static_cast<std::uint32_t>(body->getUserIndex()));
        }
        // set_difference needs both ranges sorted. m_before already is, being the sorted m_now of
        // the last step.
        std::sort(m_now.begin(), m_now.end());
        std::vector<std::uint64_t> diff;
        std::set_difference(m_now.begin(), m_now.end(), m_before.begin(), m_before.end(),
                            std::back_inserter(diff));
        // With keys {3, 5} before and {5, 7} now, 7 adds one enter here and 3 adds one exit below.
        m_enters += static_cast<int>(diff.size());
        diff.clear();
        std::set_difference(m_before.begin(), m_before.end(), m_now.begin(), m_now.end(),
                            std::back_inserter(diff));
        m_exits += static_cast<int>(diff.size());
        // Swapping instead of copying lets both buffers keep their capacity for later steps.
        m_before.swap(m_now);
    }

    // Declared first so that it is destroyed last, after the dispatcher it may be installed in.
    engine::physics_detail::CapsuleBoxCreateFunc m_capsuleBox;
    std::unique_ptr<btDefaultCollisionConfiguration> m_config;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    // Follows the four parts it points to, so it is destroyed before them.
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    std::unique_ptr<btBoxShape> m_floorShape;
    std::unique_ptr<btRigidBody> m_floor;
    std::unique_ptr<btCapsuleShape> m_capsuleShape;
    std::vector<std::unique_ptr<btBoxShape>> m_areaShapes;
    // Comes after the shapes, so that each area body goes before the shape it uses.
    std::vector<std::unique_ptr<btRigidBody>> m_areas;
    std::vector<std::unique_ptr<btRigidBody>> m_bodies;
    std::vector<std::uint64_t> m_now, m_before;
    int m_enters = 0, m_exits = 0;
};

} // namespace

std::unique_ptr<CrowdBackend> MakeRawBulletBackend(bool capsuleBox)
{
    return std::make_unique<RawBulletBackend>(capsuleBox);
}
