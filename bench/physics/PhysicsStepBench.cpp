// One fixed physics step with many dynamic capsules standing on a floor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace
{

using namespace engine;

namespace
{

void AddFloor(Scene& scene)
{
    SceneObject* floor = scene.CreateObject("Floor");
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>().size = {400, 1, 400};
}

// A standing capsule at cell `i` of a square grid `side` wide; 1.2 apart, neighbours nearly touch.
RigidBody& AddCapsule(Scene& scene, const char* name, int i, int side)
{
    SceneObject* o = scene.CreateObject(name);
    o->GetTransform().SetPosition({(i % side) * 1.2f - side * 0.6f, 1.0f, (i / side) * 1.2f - side * 0.6f});
    auto& rb = o->AddComponent<RigidBody>();
    rb.SetMass(60);
    rb.SetFreezeRotation(true);
    auto& capsule = o->AddComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    return rb;
}

} // namespace

// range(0): capsules; range(1): 1 keeps them awake every step (passengers pushed around), 0 lets them sleep.
void BM_PhysicsStep(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool keepAwake = state.range(1) != 0;
    Runtime rt;
    Scene& scene = rt.Scenes().GetActiveScene();
    AddFloor(scene);

    std::vector<RigidBody*> bodies;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i)
    {
        RigidBody& rb = AddCapsule(scene, "Passenger", i, side);
        bodies.push_back(&rb);
    }
    PhysicsWorld& world = rt.Module<PhysicsWorld>();
    for (int i = 0; i < 150; ++i)
        world.Step(0.02f); // settle, let pools and caches grow

    std::uint64_t allocs = 0;
    for (auto _ : state)
    {
        if (keepAwake)
            for (RigidBody* rb : bodies)
                rb->WakeUp();
        AllocationScope scope;
        world.Step(0.02f);
        allocs += scope.Count();
    }
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.counters["bodies"] = count;
}

BENCHMARK(BM_PhysicsStep)
    ->ArgNames({"capsules", "awake"})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Unit(benchmark::kMicrosecond);

// A crowd as passengers build it: each walker is a dynamic capsule carrying kinematic limbs (small
// spheres that follow it) and limbs whose colliders are switched off until they fall.
// range(0): walkers.
void BM_PhysicsCrowd(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Runtime rt;
    Scene& scene = rt.Scenes().GetActiveScene();
    AddFloor(scene);

    std::vector<RigidBody*> bodies;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i)
    {
        RigidBody& rb = AddCapsule(scene, "Walker", i, side);
        SceneObject* o = &rb.GetObject();
        bodies.push_back(&rb);
        for (int limb = 0; limb < 6; ++limb)
        {
            SceneObject* part = scene.CreateObject("Limb", &o->GetTransform());
            part->GetTransform().SetLocalPosition({limb % 2 ? 0.35f : -0.35f, -0.7f + 0.5f * (limb / 2), 0});
            auto& partBody = part->AddComponent<RigidBody>();
            partBody.SetIsKinematic(true);
            auto& sphere = part->AddComponent<SphereCollider>();
            sphere.radius = 0.15f;
            if (limb >= 2) sphere.SetEnabled(false);
        }
    }
    PhysicsWorld& world = rt.Module<PhysicsWorld>();
    for (int i = 0; i < 150; ++i)
        world.Step(0.02f);

    std::uint64_t allocs = 0;
    int frame = 0;
    for (auto _ : state)
    {
        // Walkers shuffle so pairs come and go.
        ++frame;
        for (std::size_t i = 0; i < bodies.size(); ++i)
            bodies[i]->SetVelocity(Vector3(std::sin(frame * 0.05f + static_cast<float>(i)), 0,
                                           std::cos(frame * 0.05f + static_cast<float>(i))));
        AllocationScope scope;
        world.Step(0.02f);
        allocs += scope.Count();
    }
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.counters["walkers"] = count;
}

BENCHMARK(BM_PhysicsCrowd)->ArgName("walkers")->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
