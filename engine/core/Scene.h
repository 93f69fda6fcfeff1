#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine
{

class SceneObject;
class Transform;

/// A loaded scene: owns its objects. Made by the SceneManager.
class Scene
{
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_name; }
    /// Index in content/build.json, or -1 for scenes outside the build list.
    int BuildIndex() const { return m_buildIndex; }

    /// A new active object in this scene, under `parent` when given.
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    /// Objects without a parent, in creation order.
    void GetRootObjects(std::vector<SceneObject*>& out) const;
    /// Every object of the scene, in creation order (includes ones waiting for destruction).
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return m_objects; }

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class Transform;
    friend class Runtime;
    friend class Lifecycle;

    /// Takes ownership of `object` from its current scene (used when a root moves scenes).
    void Adopt(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> Release(SceneObject& object);
    /// Frees objects whose destruction has completed.
    void SweepDestroyed();

    std::string m_name;
    int m_buildIndex;
    std::vector<std::unique_ptr<SceneObject>> m_objects;
    bool m_needsSweep = false;
};

} // namespace engine
