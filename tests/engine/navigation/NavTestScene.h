#pragma once
// A station-sized walkable platform and helpers shared by the navigation tests.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/NavigationWorld.h"

namespace navtest
{

using engine::NavAgent;
using engine::NavigationWorld;
using engine::NavWalkable;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

inline constexpr float k_Frame = 1.0f / 60.0f;

/// Horizontal distance (agents stand on the mesh surface, a little above the geometry).
inline float FlatDistance(const Vector3& a, const Vector3& b)
{
    return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
}

/// A walkable box object in the active scene; its top face is walkable.
inline SceneObject& AddWalkableBox(engine::Runtime& rt, const Vector3& position, const Vector3& center,
                                   const Vector3& size, int area = 0, const Quaternion& rotation = {})
{
    SceneObject* o = rt.Scenes().GetActiveScene().CreateObject("walkable");
    o->GetTransform().SetPositionAndRotation(position, rotation);
    auto& w = o->AddComponent<NavWalkable>();
    w.SetCenter(center);
    w.SetSize(size);
    w.SetArea(area);
    return *o;
}

/// The station platform: top face at y = 0, x in [-16, 16], z in [24, 50].
inline SceneObject& AddPlatform(engine::Runtime& rt)
{
    return AddWalkableBox(rt, {0, 0, 37}, {0, -0.5f, 0}, {32, 1, 26});
}

/// One runtime with the platform built; agents are added per test.
class PlatformTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AddPlatform(rt);
        ASSERT_TRUE(World().Rebuild()) << World().LastBuildError();
    }

    NavigationWorld& World() { return rt.Module<NavigationWorld>(); }

    /// An enabled agent standing at `position` (it joins the crowd as it is added).
    NavAgent& AddAgent(const Vector3& position, float stoppingDistance = 0)
    {
        SceneObject* o = rt.Scenes().GetActiveScene().CreateObject("agent");
        o->GetTransform().SetPosition(position);
        NavAgent& a = o->AddComponent<NavAgent>();
        a.SetStoppingDistance(stoppingDistance);
        return a;
    }

    void Run(int frames, float dt = k_Frame)
    {
        for (int i = 0; i < frames; ++i)
            rt.Step(dt);
    }

    /// Runs until the agent has arrived (velocity settled near zero), at most `maxSeconds`.
    bool RunUntilStopped(const NavAgent& a, float maxSeconds)
    {
        const int maxFrames = static_cast<int>(maxSeconds / k_Frame);
        for (int i = 0; i < maxFrames; ++i)
        {
            rt.Step(k_Frame);
            if (a.RemainingDistance() <= a.StoppingDistance() + 0.1f && a.Velocity().Magnitude() < 1e-3f)
                return true;
        }
        return false;
    }

    engine::Runtime rt;
};

} // namespace navtest
