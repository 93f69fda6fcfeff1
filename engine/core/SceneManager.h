#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/CallbackList.h"

namespace engine
{

class Scene;
class SceneObject;

/// Builds a scene's objects; returns false and fills `error` when the scene cannot be built.
using SceneBuilder = std::function<bool(Scene& scene, std::string& error)>;
/// Builds any scene by name (the data layer installs one that reads content/scenes/<name>.json).
using SceneLoader = std::function<bool(std::string_view name, Scene& scene, std::string& error)>;

/// Loads scenes by name or build index, one active scene at a time, plus a persistent scene
/// holding objects that survive loads. Loads asked for during a frame happen at its end.
class SceneManager
{
public:
    SceneManager();
    ~SceneManager();

    /// Scene names by build index.
    void SetBuildList(std::vector<std::string> names);
    const std::vector<std::string>& BuildList() const { return m_buildList; }
    /// Build index of `name`, or -1.
    int BuildIndexOf(std::string_view name) const;
    /// Registers a scene built by code (tests, tools); it wins over the loader.
    void RegisterScene(std::string name, SceneBuilder builder);
    void SetSceneLoader(SceneLoader loader) { m_loader = std::move(loader); }

    /// Loads the scene now (outside a frame) or at the end of the frame. False, with LastError()
    /// set and the current scene kept, when the scene is unknown or fails to build.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    /// Starts a background load; see AsyncOperation. Null when the scene is unknown.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    /// The active scene (an empty "Untitled" scene before the first load).
    Scene& GetActiveScene() { return *m_active; }
    /// Holds objects that survive scene loads.
    Scene& PersistentScene() { return *m_persistent; }
    /// Calls `fn` for the active and the persistent scene.
    template <class F> void ForEachLoadedScene(F&& fn)
    {
        fn(*m_active);
        fn(*m_persistent);
    }
    const std::string& LastError() const { return m_lastError; }

    /// Raised after a scene has loaded and its objects' creation and enable steps ran.
    CallbackList<Scene&> sceneLoaded;

    /// The current runtime's scene manager.
    static SceneManager& Current();

    /// The frame's end: performs a requested load and advances background loads.
    void EndOfFrame();
    /// Unloads everything (runtime shutdown).
    void UnloadAll();

private:
    bool IsKnown(std::string_view name) const;
    bool LoadNow(const std::string& name);
    std::string NameOf(int buildIndex) const;

    std::vector<std::string> m_buildList;
    std::vector<std::pair<std::string, SceneBuilder>> m_registered;
    SceneLoader m_loader;
    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;
    std::string m_pending;
    struct AsyncLoad
    {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
    };
    std::vector<AsyncLoad> m_async;
    std::string m_lastError;
};

} // namespace engine
