// Every shipped scene holds the views its code asks for, so no lookup comes back empty in play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/app/EngineTypes.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/data/SceneData.h"
#include "game/ui/HUD.h"
#include "game/ui/LevelLoader.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/ShopView.h"
#include "game/ui/TutorialPanel.h"
#include "game/ui/UIManager.h"

namespace
{

// One scene and what to expect in it. With `loader` set the test looks for a LevelLoader and
// ignores `views`.
struct SceneCase
{
    const char* scene;
    std::vector<std::string> views; // kinds the scene's code asks the view manager for
    bool loader = false;
};

// Each scene gets a fresh fixture with its own runtime and scratch store, so nothing carries over
// from the scene loaded before.
class SceneViewsTest : public ::testing::TestWithParam<SceneCase>
{
protected:
    SceneViewsTest()
    {
        // Types and audio backend are set up before the engine modules, and all three before the
        // test installs scene data.
        gametest::InstallTypes();
        engine::AudioBackend::SetCurrent(&audio);
        engine::CreateEngineModules(rt);
    }
    // The destructor body runs before the members are destroyed, so the current backend never
    // points at a dead `audio`.
    ~SceneViewsTest() override { engine::AudioBackend::SetCurrent(nullptr); }

    // FindView takes the kind as a template argument, so the names in the table are matched to
    // types by hand. A new kind needs a line here.
    bool Has(const game::UIManager& ui, const std::string& kind) const
    {
        if (kind == "HUD") return ui.FindView<game::HUD>() != nullptr;
        if (kind == "PauseMenu") return ui.FindView<game::PauseMenu>() != nullptr;
        if (kind == "SettingsMenu") return ui.FindView<game::SettingsMenu>() != nullptr;
        if (kind == "MainMenu") return ui.FindView<game::MainMenu>() != nullptr;
        if (kind == "ShopView") return ui.FindView<game::ShopView>() != nullptr;
        if (kind == "TutorialPanel") return ui.FindView<game::TutorialPanel>() != nullptr;
        // A misspelt kind is reported as such and not just as a missing view.
        ADD_FAILURE() << "unknown kind " << kind;
        return false;
    }

    gametest::ScratchPrefs prefs{"views"};
    // Declared before `rt` and so destroyed after it, as members go in reverse order.
    engine::NullAudioBackend audio;
    engine::Runtime rt;
};

TEST_P(SceneViewsTest, TheSceneHoldsEveryViewItsCodeAsksFor)
{
    const SceneCase& c = GetParam();
    std::string error;
    // Installs the data from the source content directory, so the test covers the scene files
    // themselves and not a copy made for it.
    ASSERT_TRUE(engine::InstallSceneData(rt, METRO_SOURCE_CONTENT_DIR, error)) << error;
    ASSERT_TRUE(rt.Scenes().LoadScene(c.scene)) << rt.Scenes().LastError();
    // One frame lets start-up steps finish before anything is looked up.
    rt.Step(1.0f / 60);
    if (c.loader)
    {
        EXPECT_NE(rt.FindComponent<game::LevelLoader>(), nullptr);
        // The loading scene is not required to have a view manager, so the checks below do not
        // apply to it.
        return;
    }
    const game::UIManager* ui = game::UIManager::Existing();
    ASSERT_NE(ui, nullptr) << c.scene << " has no view manager";
    // Expectations and not asserts, so one run names every view a scene lacks.
    for (const std::string& kind : c.views)
        EXPECT_TRUE(Has(*ui, kind)) << c.scene << " lacks a " << kind;
}

// HUD buttons ask for the pause and settings menus; the menu for settings and the shop; the menu
// scene's manager for the menu and the HUD.
INSTANTIATE_TEST_SUITE_P(Shipped, SceneViewsTest,
                         ::testing::Values(SceneCase{"Loading", {}, true},
                                           SceneCase{"Station 1", {"HUD", "PauseMenu", "SettingsMenu"}},
                                           SceneCase{"Station 2", {"HUD", "PauseMenu", "SettingsMenu"}},
                                           SceneCase{"Main Panel",
                                                     {"MainMenu", "HUD", "SettingsMenu", "ShopView"}},
                                           SceneCase{"Tutorial Scene", {"TutorialPanel"}}),
                         [](const auto& info)
                         {
                             // Test names may hold only letters, digits and underscores, so
                             // "Station 1" is listed as "Station_1".
                             std::string name = info.param.scene;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

} // namespace
