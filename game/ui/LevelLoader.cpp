/*
 * Loads the next scene in the background while a bar fills. OnStart picks the scene and starts a
 * routine that stores the load operation with activation held; OnUpdate polls that operation,
 * eases the bar and at the end schedules LoadGame, which releases the hold. While there is no
 * operation, as when the scene is not in the build list, OnUpdate does nothing.
 */
#include "game/ui/LevelLoader.h"

#include "engine/core/AppVersion.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Registry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "game/framework/SaveManager.h"

namespace game
{

namespace
{
// The platform reports at most this while activation is held.
constexpr float k_HeldProgress = 0.9f;
constexpr float k_FullAt = 0.9f;
constexpr float k_ActivationDelay = 1;
} // namespace

std::string LevelLoader::NextSceneName()
{
    const SaveManager* save = SaveManager::Instance();
    // The && binds tighter than the ?:, so a missing save manager leads to the tutorial as well.
    return save && save->IsTutorialPassed() ? "Main Panel" : "Tutorial Scene";
}

void LevelLoader::OnStart()
{
    StartRoutine(LoadAsynchronously(NextSceneName()));
    if (version) version->SetText("Version : " + engine::AppVersion());
}

// Takes the name by value so that the coroutine owns it and does not depend on the caller's
// temporary string.
engine::Routine LevelLoader::LoadAsynchronously(std::string sceneName)
{
    engine::SceneManager& scenes = engine::SceneManager::Current();
    if (scenes.BuildIndexOf(sceneName) < 0)
    {
        engine::Log::Error("LevelLoader: scene \"" + sceneName + "\" is not in the build list; staying here");
        co_return;
    }
    operation = scenes.LoadSceneAsync(sceneName);
    // Held before the first wait, so a fast load cannot switch scenes while the bar is still
    // filling.
    if (operation) operation->SetAllowSceneActivation(false);
    co_await engine::WaitFrame{};
}

void LevelLoader::OnUpdate()
{
    if (!operation) return;
    if (operation->Failed())
    {
        if (!m_failureReported)
            engine::Log::Error("LevelLoader: the next scene failed to load: " +
                               engine::SceneManager::Current().LastError());
        m_failureReported = true;
        return;
    }
    engine::UiImage* bar = filler.Get();
    if (!bar) return;
    const float p = engine::Mathf::Clamp(operation->Progress() / k_HeldProgress, 0.0f, 1.0f);
    const float t = engine::Mathf::Clamp(engine::Time::DeltaTime(), 0.0f, 1.0f);
    const float fill = bar->FillAmount();
    // Closes a share of the remaining gap equal to the frame time: at fill 0.5 with p at 1, a 0.02
    // s frame gives 0.51. The steps shrink near the target, which is why k_FullAt already counts
    // as full and the bar then jumps to 1.
    bar->SetFillAmount(fill + (p - fill) * t);
    if (bar->FillAmount() < k_FullAt) return;
    bar->SetFillAmount(1);
    // Later calls would change nothing once activation is released, so one is scheduled.
    if (m_loadGameScheduled) return;
    m_loadGameScheduled = true;
    Invoke("LoadGame", k_ActivationDelay, [this] { LoadGame(); });
}

void LevelLoader::LoadGame()
{
    if (operation) operation->SetAllowSceneActivation(true);
}

void LevelLoader::Register(engine::Registry& r)
{
    r.Component<LevelLoader>("LevelLoader")
        .Field("version", &LevelLoader::version)
        .Field("filler", &LevelLoader::filler);
}

} // namespace game
