/*
 * Gathers walkable triangles from the loaded scenes, builds the mesh from them and runs the crowd
 * on it. A built scene, Rebuild and first use all lead to BuildFrom, which detaches the crowd,
 * replaces the mesh and attaches the crowd again; that order matters because the crowd keeps
 * referring to the mesh. Crowd and SamplePosition build on demand, while HasMesh, PolygonCount and
 * AgentCount report the current state without building.
 */
#include "engine/navigation/NavigationWorld.h"

#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/RecastConvert.h"

namespace engine
{

struct NavigationWorld::Impl
{
    // The crowd refers to the mesh: declared after it so it goes first.
    nav::NavMeshData mesh;
    nav::NavCrowd crowd;
};

namespace
{

void Collect(const Scene& scene, nav::NavGeometry& geometry)
{
    std::vector<NavWalkable*> walkables;
    std::vector<Vector3> points;
    for (const auto& object : scene.Objects())
    {
        if (object->IsDestroying() || !object->ActiveInHierarchy()) continue;
        walkables.clear();
        object->GetComponents(walkables);
        for (const NavWalkable* w : walkables)
        {
            if (!w->Enabled()) continue;
            // Refilled for each component, because Add takes one area for the whole list.
            points.clear();
            w->AppendWorldTriangles(points);
            geometry.Add(points, w->Area());
        }
    }
}

} // namespace

NavigationWorld::NavigationWorld() : m_impl(std::make_unique<Impl>()) {}

NavigationWorld::~NavigationWorld() = default;

nav::NavCrowd& NavigationWorld::Crowd()
{
    BuildIfNeverBuilt();
    return m_impl->crowd;
}

void NavigationWorld::BuildIfNeverBuilt()
{
    // Failed builds set m_everBuilt too, so a scene without walkable geometry is not gathered
    // again on every use.
    if (!m_everBuilt && Runtime::HasCurrent()) Rebuild();
}

bool NavigationWorld::Rebuild()
{
    if (!Runtime::HasCurrent()) return false;
    SceneManager& scenes = Runtime::Current().Scenes();
    m_source = &scenes.GetActiveScene();
    return BuildFrom(&scenes.GetActiveScene(), &scenes.PersistentScene());
}

bool NavigationWorld::BuildFrom(Scene* first, Scene* second)
{
    m_everBuilt = true;
    nav::NavGeometry geometry;
    if (first) Collect(*first, geometry);
    // If the persistent scene is also the active one, its triangles must not be added twice.
    if (second && second != first) Collect(*second, geometry);

    m_impl->crowd.Detach();
    m_lastError.clear();
    if (geometry.TriangleCount() == 0)
    {
        m_impl->mesh.Clear();
        m_lastError = "no walkable geometry";
        return false;
    }
    if (!m_impl->mesh.Build(geometry, m_settings, m_lastError))
        Log::Warning("navigation: walkable mesh not built: " + m_lastError);
    // Also runs after a failed build: the simple navigation's crowd then takes the new settings
    // but stays off the mesh.
    m_impl->crowd.Attach(m_impl->mesh, m_settings);
    return HasMesh();
}

void NavigationWorld::Clear()
{
    // Counts as built, so the next use does not bring back a mesh that was just dropped.
    m_everBuilt = true;
    m_impl->crowd.Detach();
    m_impl->mesh.Clear();
    m_source = nullptr;
}

bool NavigationWorld::HasMesh() const
{
    return m_impl->mesh.Valid();
}

int NavigationWorld::PolygonCount() const
{
    return m_impl->mesh.PolygonCount();
}

int NavigationWorld::AgentCount() const
{
    return m_impl->crowd.Count();
}

bool NavigationWorld::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask)
{
    BuildIfNeverBuilt();
    // The result is filled in as a miss first, so a failed search leaves defined values.
    hit.position = source;
    hit.distance = std::numeric_limits<float>::infinity();
    hit.hit = false;
    dtQueryFilter filter;
    // A mask of 4 admits area index 2, and a mask of -1 becomes 0xffff, which sets all 16 flags.
    filter.setIncludeFlags(nav::FlagsFromAreaMask(areaMask));
    dtPolyRef ref = 0;
    Vector3 point;
    float distance = 0;
    if (!m_impl->mesh.FindNearest(source, maxDistance, filter, ref, point, distance)) return false;
    hit.position = point;
    hit.distance = distance;
    hit.hit = true;
    return true;
}

void NavigationWorld::OnStage(FrameStage stage, float dt)
{
    // Going through Crowd() gives a world that was made late its mesh on the first Update.
    if (stage == FrameStage::Update) Crowd().Update(dt);
}

void NavigationWorld::OnSceneBuilt(Scene& scene)
{
    m_source = &scene;
    Scene* persistent = Runtime::HasCurrent() ? &Runtime::Current().Scenes().PersistentScene() : nullptr;
    BuildFrom(&scene, persistent);
}

void NavigationWorld::OnSceneUnloaded(Scene& scene)
{
    if (&scene == m_source) Clear();
}

} // namespace engine
