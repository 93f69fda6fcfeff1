#pragma once
#include <memory>
#include <string>

#include "engine/core/RuntimeModule.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavSettings.h"

namespace engine
{

class Scene;
class NavAgent;
namespace nav
{
class NavCrowd;
}

/// The runtime's navigation state: the walkable mesh built from the scene's NavWalkable components
/// (when a scene is built, or on Rebuild) and the crowd of enabled NavAgents, advanced in the
/// Update stage on scaled time. Get it with Runtime::Current().Module<NavigationWorld>(); made
/// after its scene was built, it builds from the loaded scenes on first use.
class NavigationWorld : public RuntimeModule
{
public:
    NavigationWorld();
    ~NavigationWorld() override;

    /// Build and crowd settings.
    const NavSettings& Settings() const { return m_settings; }
    /// Replaces the settings; they apply from the next build.
    void SetSettings(const NavSettings& settings) { m_settings = settings; }

    /// Rebuilds the mesh from the NavWalkable components of the loaded scenes; enabled agents
    /// rejoin where they stand. Returns HasMesh().
    bool Rebuild();
    /// Drops the mesh; agents stay enabled but off the mesh.
    void Clear();
    /// True when a walkable mesh exists.
    bool HasMesh() const;
    /// Walkable polygons in the mesh.
    int PolygonCount() const;
    /// Why the last build produced no mesh (empty after a successful build).
    const std::string& LastBuildError() const { return m_lastError; }
    /// Enabled agents (on or off the mesh).
    int AgentCount() const;

    /// See NavMesh::SamplePosition.
    bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask);

    /// Advances the crowd in the Update stage.
    void OnStage(FrameStage stage, float dt) override;
    /// Builds the mesh from the new scene (plus the persistent scene).
    void OnSceneBuilt(Scene& scene) override;
    /// Drops the mesh when the scene it came from goes.
    void OnSceneUnloaded(Scene& scene) override;

private:
    friend class NavAgent;
    struct Impl;
    nav::NavCrowd& Crowd();
    bool BuildFrom(Scene* first, Scene* second);
    // A world made after its scene was built (first use during the load) builds on first use.
    void BuildIfNeverBuilt();

    NavSettings m_settings;
    std::string m_lastError;
    const Scene* m_source = nullptr; // compared only, never dereferenced
    bool m_everBuilt = false;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
