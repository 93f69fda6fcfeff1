#pragma once
// Shared by the game's test suites and benchmarks: types registered once, a scratch prefs file.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/storage/KeyValueStore.h"
#include "game/startup/GameRegistration.h"

namespace gametest
{

/// Every type the content names, once per process, and the asset database on the source content.
inline void InstallTypes()
{
    game::RegisterGameTypes(engine::Registry::Global());
    engine::AssetDatabase::Global().SetContentRoot(METRO_SOURCE_CONTENT_DIR);
}

/// The station's walkable platform (x -16..16, z 24..50) and the wide ground under it, both on the
/// ground layer 8, with the walkable mesh built.
inline void BuildPlatform(engine::Runtime& rt, engine::Scene& scene)
{
    engine::SceneObject* platform = scene.CreateObject("Platform");
    platform->SetLayer(8);
    platform->GetTransform().SetPosition({0, -0.5f, 37});
    platform->AddComponent<engine::BoxCollider>().size = {32, 1, 26};
    platform->AddComponent<engine::NavWalkable>().SetSize({32, 1, 26});
    engine::SceneObject* ground = scene.CreateObject("Ground");
    ground->SetLayer(8);
    ground->GetTransform().SetPosition({0, -1.05f, 40});
    ground->AddComponent<engine::BoxCollider>().size = {240, 2, 160};
    rt.Module<engine::NavigationWorld>().Rebuild();
}

/// A prefs file of its own, current while it lives.
class ScratchPrefs
{
public:
    explicit ScratchPrefs(const std::string& tag = "game")
    {
        static int counter = 0;
        m_dir = std::filesystem::temp_directory_path() /
                ("mf-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        store = std::make_unique<engine::KeyValueStore>(m_dir / "prefs.sqlite");
        engine::KeyValueStore::SetCurrent(store.get());
    }
    ~ScratchPrefs()
    {
        engine::KeyValueStore::SetCurrent(nullptr);
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    ScratchPrefs(const ScratchPrefs&) = delete;
    ScratchPrefs& operator=(const ScratchPrefs&) = delete;
    std::unique_ptr<engine::KeyValueStore> store;

private:
    std::filesystem::path m_dir;
};

} // namespace gametest
