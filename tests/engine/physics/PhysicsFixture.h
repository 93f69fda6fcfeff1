#pragma once
// Shared set-up for the physics tests: one runtime per test, helpers to build bodies and colliders,
// and a component that records the contact reports it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test
{

using namespace engine;

/// Records every contact report with the other collider's object name and tag.
class ContactRecorder : public Component
{
public:
    struct Entry
    {
        std::string kind; // "enter", "exit" or "collision"
        std::string other;
        std::string otherTag;
        Collision collision;
    };

    void OnTriggerEnter(Collider& other) override { log.push_back({"enter", other.Name(), other.Tag(), {}}); }
    void OnTriggerExit(Collider& other) override { log.push_back({"exit", other.Name(), other.Tag(), {}}); }
    void OnCollisionEnter(const Collision& c) override
    {
        log.push_back(
            {"collision", c.collider ? c.collider->Name() : "", c.collider ? c.collider->Tag() : "", c});
    }

    int Count(const std::string& kind) const
    {
        int n = 0;
        for (const Entry& e : log)
            n += e.kind == kind;
        return n;
    }
    const Entry* First(const std::string& kind) const
    {
        for (const Entry& e : log)
            if (e.kind == kind) return &e;
        return nullptr;
    }

    std::vector<Entry> log;
};

enum class Shape
{
    Sphere,
    Box,
    Capsule
};

inline const char* ShapeName(Shape s)
{
    return s == Shape::Sphere ? "Sphere" : (s == Shape::Box ? "Box" : "Capsule");
}

class PhysicsFixture : public ::testing::Test
{
protected:
    static constexpr float k_Step = 0.02f;

    SceneObject* Make(const std::string& name, const Vector3& pos, const std::string& tag = "Untagged",
                      int layer = 0, Transform* parent = nullptr)
    {
        SceneObject* o = rt.Scenes().GetActiveScene().CreateObject(name, parent);
        o->SetTag(tag);
        o->SetLayer(layer);
        o->GetTransform().SetPosition(pos);
        return o;
    }

    /// A collider of the given shape, `extent` across (a capsule is twice as tall, along Y).
    static Collider& AddShape(SceneObject* o, Shape s, float extent = 1.0f)
    {
        if (s == Shape::Sphere)
        {
            auto& c = o->AddComponent<SphereCollider>();
            c.radius = extent * 0.5f;
            return c;
        }
        if (s == Shape::Box)
        {
            auto& c = o->AddComponent<BoxCollider>();
            c.size = Vector3::One() * extent;
            return c;
        }
        auto& c = o->AddComponent<CapsuleCollider>();
        c.radius = extent * 0.5f;
        c.height = extent * 2.0f;
        return c;
    }

    BoxCollider& AddBox(SceneObject* o, const Vector3& size, bool trigger = false)
    {
        auto& b = o->AddComponent<BoxCollider>();
        b.size = size;
        b.isTrigger = trigger;
        return b;
    }

    RigidBody& AddBody(SceneObject* o, bool gravity = true, bool kinematic = false)
    {
        auto& rb = o->AddComponent<RigidBody>();
        rb.SetUseGravity(gravity);
        rb.SetIsKinematic(kinematic);
        return rb;
    }

    /// Runs frames of exactly one fixed step each.
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            rt.Step(k_Step);
    }

    PhysicsWorld& World() { return rt.Module<PhysicsWorld>(); }

    Runtime rt;
};

} // namespace physics_test
