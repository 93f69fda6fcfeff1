/*
 * Replaces the active scene by name or build index. LoadScene loads at once outside a frame and
 * stores the name inside one, while LoadSceneAsync queues its request; EndOfFrame carries out both
 * through LoadNow. LoadNow builds the new scene beside the old one and swaps them when the build
 * succeeded, so a failed load leaves the active scene in place. A second, persistent scene is not
 * replaced by loads and is emptied by UnloadAll.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine
{
namespace
{

// How far a background load gets per frame before it waits for activation.
constexpr float k_AsyncProgressPerFrame = 0.3f;
constexpr float k_AsyncHeldProgress = 0.9f;

void DestroyAllObjects(Scene& scene)
{
    // The roots are copied first so that destruction does not run over the scene's own list.
    std::vector<SceneObject*> roots;
    scene.GetRootObjects(roots);
    Lifecycle::DestroyAll(roots);
}

} // namespace

// m_active starts as an empty scene, so LoadNow and UnloadAll need no null test.
SceneManager::SceneManager()
    : m_active(std::make_unique<Scene>("Untitled", -1)),
      m_persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1))
{
}

SceneManager::~SceneManager() = default;

void SceneManager::SetBuildList(std::vector<std::string> names)
{
    m_buildList = std::move(names);
}

int SceneManager::BuildIndexOf(std::string_view name) const
{
    auto it = std::find(m_buildList.begin(), m_buildList.end(), name);
    return it == m_buildList.end() ? -1 : static_cast<int>(it - m_buildList.begin());
}

void SceneManager::RegisterScene(std::string name, SceneBuilder builder)
{
    // Registering a name again replaces its builder, so a name occurs at most once.
    for (auto& [n, b] : m_registered)
        if (n == name)
        {
            b = std::move(builder);
            return;
        }
    m_registered.emplace_back(std::move(name), std::move(builder));
}

bool SceneManager::IsKnown(std::string_view name) const
{
    // With a loader set, any name passes; one it cannot load shows up in LoadNow.
    if (m_loader) return true;
    return std::any_of(m_registered.begin(), m_registered.end(),
                       [&](const auto& e) { return e.first == name; });
}

std::string SceneManager::NameOf(int buildIndex) const
{
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m_buildList.size())) return {};
    return m_buildList[static_cast<std::size_t>(buildIndex)];
}

bool SceneManager::LoadScene(std::string_view name)
{
    if (!IsKnown(name))
    {
        m_lastError = "unknown scene \"" + std::string(name) + "\"";
        Log::Error("LoadScene: " + m_lastError);
        return false;
    }
    if (Runtime::Current().InFrame())
    {
        // True means accepted, not loaded. A second request in the same frame replaces the first.
        m_pending = std::string(name);
        return true;
    }
    return LoadNow(std::string(name));
}

bool SceneManager::LoadScene(int buildIndex)
{
    const std::string name = NameOf(buildIndex);
    if (name.empty())
    {
        m_lastError = "no scene at build index " + std::to_string(buildIndex);
        Log::Error("LoadScene: " + m_lastError);
        return false;
    }
    return LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name)
{
    if (!IsKnown(name))
    {
        m_lastError = "unknown scene \"" + std::string(name) + "\"";
        Log::Error("LoadSceneAsync: " + m_lastError);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // Requests queue up without a check for duplicates; EndOfFrame advances the front one.
    m_async.push_back({std::string(name), op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex)
{
    const std::string name = NameOf(buildIndex);
    if (name.empty())
    {
        m_lastError = "no scene at build index " + std::to_string(buildIndex);
        Log::Error("LoadSceneAsync: " + m_lastError);
        return nullptr;
    }
    return LoadSceneAsync(name);
}

bool SceneManager::LoadNow(const std::string& name)
{
    Runtime& rt = Runtime::Current();
    auto scene = std::make_unique<Scene>(name, BuildIndexOf(name));
    std::string error;
    bool ok = false;
    {
        // The batch holds back creation and enable steps until the new scene is active and the
        // modules have been told of it.
        Runtime::LifecycleBatch batch;
        auto it = std::find_if(m_registered.begin(), m_registered.end(),
                               [&](const auto& e) { return e.first == name; });
        if (it != m_registered.end())
            ok = it->second(*scene, error);
        else if (m_loader)
            ok = m_loader(name, *scene, error);
        else
            error = "no loader for scene \"" + name + "\"";
        if (!ok)
        {
            scene.reset(); // its objects never ran a step; the current scene stays
        }
        else
        {
            DestroyAllObjects(*m_active);
            // The old scene must be reported before the assignment below, which frees it.
            rt.NotifySceneUnloaded(*m_active);
            m_active = std::move(scene);
            // A scene left paused or mid-aim must not hand its time scale to the next one.
            Time::SetTimeScale(1);
            rt.NotifySceneBuilt(*m_active);
        }
    }
    if (!ok)
    {
        m_lastError = "scene \"" + name + "\" did not load: " + error;
        Log::Error(m_lastError);
        return false;
    }
    rt.FlushDestroyed();
    sceneLoaded.Invoke(*m_active);
    return true;
}

void SceneManager::EndOfFrame()
{
    if (!m_pending.empty())
    {
        std::string name;
        // Emptied before the load so that the name is not loaded again at the next frame end.
        name.swap(m_pending);
        LoadNow(name);
    }
    if (m_async.empty()) return;
    AsyncLoad& load = m_async.front();
    AsyncOperation& op = *load.op;
    // From 0 the progress goes 0.3, 0.6, 0.9, so the third frame end can activate. While
    // m_allowActivation is false it stays at 0.9 and holds up the loads queued behind it.
    op.m_progress = std::min(k_AsyncHeldProgress, op.m_progress + k_AsyncProgressPerFrame);
    if (op.m_progress < k_AsyncHeldProgress || !op.m_allowActivation) return;
    // Taken off the queue first: the load may run code that changes m_async, which would leave the
    // reference dangling.
    AsyncLoad done = std::move(load);
    m_async.erase(m_async.begin());
    done.op->m_failed = !LoadNow(done.name);
    done.op->m_progress = 1;
    // Also set after a failure; m_failed tells the two apart.
    done.op->m_done = true;
}

void SceneManager::UnloadAll()
{
    // Operations dropped here are not marked as done, so a holder must not count on m_done after
    // an unload.
    m_async.clear();
    m_pending.clear();
    Runtime& rt = Runtime::Current();
    DestroyAllObjects(*m_active);
    rt.NotifySceneUnloaded(*m_active);
    DestroyAllObjects(*m_persistent);
    rt.NotifySceneUnloaded(*m_persistent);
    m_active->SweepDestroyed();
    m_persistent->SweepDestroyed();
}

SceneManager& SceneManager::Current()
{
    return Runtime::Current().Scenes();
}

} // namespace engine
