// The crowd on our physics module, through the components a scene would use.
#include <vector>

#include "bench/peer/CrowdBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace
{

using namespace engine;

// Godot's default damping of 0.1 per second, as drag (see RigidBody::drag).
constexpr float k_Drag = 0.1054f;

// Counts into integers owned elsewhere. The callbacks dereference both pointers unchecked, so
// AddArea sets them as soon as it has added the component.
class AreaCounter final : public Component
{
public:
    int* enters = nullptr;
    int* exits = nullptr;
    void OnTriggerEnter(Collider&) override { ++*enters; }
    void OnTriggerExit(Collider&) override { ++*exits; }
};

Vector3 To(const Vec3& v)
{
    return {v.x, v.y, v.z};
}
Vec3 From(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

class EngineBackend final : public CrowdBackend
{
public:
    EngineBackend() : m_world(m_rt.Module<PhysicsWorld>()) {}

    void SetGravity(float g) override { m_world.SetGravity({0, -g, 0}); }
    void AddFloor(float x, float y, float z) override
    {
        SceneObject* o = Scene().CreateObject("Floor");
        // Sinking the box by half its height puts its top face at y = 0: a height of 2 centres it
        // at -1.
        o->GetTransform().SetPosition({0, -y * 0.5f, 0});
        o->AddComponent<BoxCollider>().size = {x, y, z};
    }
    void AddArea(const Vec3& centre, const Vec3& size) override
    {
        SceneObject* o = Scene().CreateObject("Area");
        o->GetTransform().SetPosition(To(centre));
        auto& box = o->AddComponent<BoxCollider>();
        box.size = To(size);
        box.isTrigger = true;
        auto& counter = o->AddComponent<AreaCounter>();
        // Areas share these two totals, so Enters() and Exits() are sums over all of them.
        counter.enters = &m_enters;
        counter.exits = &m_exits;
    }
    void AddCapsule(const Vec3& position) override
    {
        SceneObject* o = Scene().CreateObject("Capsule");
        o->GetTransform().SetPosition(To(position));
        auto& rb = o->AddComponent<RigidBody>();
        rb.SetMass(1);
        rb.SetCanSleep(false);
        // With X and Z frozen a capsule can turn only about the vertical axis, matching the {0, 1,
        // 0} angular factor in the raw backend.
        rb.SetFreezeRotationX(true);
        rb.SetFreezeRotationZ(true);
        rb.SetDrag(k_Drag);
        rb.SetAngularDrag(k_Drag);
        auto& capsule = o->AddComponent<CapsuleCollider>();
        capsule.radius = 0.3f;
        // The height includes both end caps: 1.2 less two radii of 0.3 leaves the 0.6 cylinder
        // that the raw backend passes to Bullet.
        capsule.height = 1.2f;
        capsule.friction = 0;
        // The place in this list is the index that the per-body methods take, so capsules are
        // numbered from 0 in the order they are added.
        m_bodies.push_back(&rb);
    }
    Vec3 Position(int i) const override { return From(Body(i).Position()); }
    Vec3 Velocity(int i) const override { return From(Body(i).Velocity()); }
    // The y part of the rotated up axis is the cosine of the tilt: 1 upright, 0 lying flat.
    float UpDotY(int i) const override { return (Body(i).Rotation() * Vector3::Up()).y; }
    void SetVelocity(int i, const Vec3& v) override { Body(i).SetVelocity(To(v)); }
    void Impulse(int i, const Vec3& j) override { Body(i).AddForce(To(j), ForceMode::Impulse); }
    void Teleport(int i, const Vec3& p) override
    {
        RigidBody& rb = Body(i);
        rb.GetTransform().SetPositionAndRotation(To(p), Quaternion::Identity());
        // Both velocities are zeroed so that motion from the old place does not carry on at the
        // new one.
        rb.SetVelocity(Vector3::Zero());
        rb.SetAngularVelocity(Vector3::Zero());
    }
    void Step(float dt) override { m_world.Step(dt); }
    int Enters() const override { return m_enters; }
    int Exits() const override { return m_exits; }

private:
    engine::Scene& Scene() { return m_rt.Scenes().GetActiveScene(); }
    RigidBody& Body(int i) const { return *m_bodies[static_cast<std::size_t>(i)]; }

    // Must stay declared before m_world: members are initialised in declaration order, and the
    // constructor takes m_world from this runtime.
    Runtime m_rt;
    PhysicsWorld& m_world;
    // The bodies live as long as the runtime and nothing destroys them.
    std::vector<RigidBody*> m_bodies;
    int m_enters = 0, m_exits = 0;
};

} // namespace

std::unique_ptr<CrowdBackend> MakeEngineBackend()
{
    return std::make_unique<EngineBackend>();
}
