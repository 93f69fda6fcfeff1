/*
 * Runs the loading screen frame by frame and checks which scene follows, how the bar fills before
 * the load and what is left when the load cannot happen. Build sets up the scene list, the stored
 * tutorial flag and a loader with its bar and label; the tests then run frames and read the active
 * scene's name. Build has to come first in each test, because the fixture creates no loader by
 * itself.
 */
#include <string>

#include "UiFixture.h"
#include "engine/core/AppVersion.h"
#include "engine/core/SceneManager.h"
#include "game/framework/SaveManager.h"
#include "game/ui/LevelLoader.h"

using namespace game;

namespace
{

class LevelLoaderTest : public uitest::UiFixture
{
protected:
    void Build(bool tutorialPassed, bool nextSceneBuilds = true)
    {
        engine::SceneManager& scenes = rt.Scenes();
        scenes.SetBuildList({"Loading", "Station 1", "Station 2", "Main Panel", "Tutorial Scene"});
        for (const char* name : {"Main Panel", "Tutorial Scene"})
            scenes.RegisterScene(name,
                                 [nextSceneBuilds](engine::Scene&, std::string& error)
                                 {
                                     // Set in both cases, but it only matters when the builder
                                     // returns false.
                                     error = "broken on purpose";
                                     return nextSceneBuilds;
                                 });
        engine::SceneObject* services = engine::SceneObject::Create("Services");
        services->AddComponent<SaveManager>().SetTutorial(tutorialPassed ? 1 : 0);
        engine::SceneObject* o = engine::SceneObject::Create("Loader");
        // Inactive until both references are set, so the loader's start-up code never runs without
        // its bar and label.
        o->SetActive(false);
        loader = &o->AddComponent<LevelLoader>();
        bar = &AddImage("Fill", canvas->GetTransform());
        bar->SetFillAmount(0);
        version = &AddLabel("Version", canvas->GetTransform());
        loader->filler.Reset(bar);
        loader->version.Reset(version);
        o->SetActive(true);
    }
    std::string Scene() { return rt.Scenes().GetActiveScene().Name(); }
    LevelLoader* loader = nullptr;
    engine::UiImage* bar = nullptr;
    engine::TextLabel* version = nullptr;
};

TEST_F(LevelLoaderTest, TheTutorialComesFirstAndTheMenuAfterwards)
{
    for (bool passed : {false, true})
    {
        Build(passed);
        EXPECT_EQ(LevelLoader::NextSceneName(), passed ? "Main Panel" : "Tutorial Scene");
    }
}

TEST_F(LevelLoaderTest, TheBarEasesUpForAboutTwoSecondsAndTheSceneComesASecondLater)
{
    Build(true);
    Frames(1);
    EXPECT_EQ(version->Text(), "Version : " + engine::AppVersion());
    int framesToFull = 0;
    // After n frames the bar has covered 1 - (59/60)^n of the way, which passes 0.9 at about n =
    // 137, or 2.28 s; it then goes straight to full. The cap of 600 frames keeps a stuck bar from
    // hanging the test.
    while (bar->FillAmount() < 1 && framesToFull < 600)
    {
        Frames(1);
        ++framesToFull;
    }
    // 1/60 of the remaining way per frame from 0 crosses 0.9 after about 2.3 s.
    EXPECT_NEAR(framesToFull / 60.0, 2.3, 0.15);
    const std::string before = Scene();
    // 55 frames are 0.92 s and 65 are 1.08 s, so the scene change is pinned around one second
    // after the bar is full.
    Frames(55);
    EXPECT_EQ(Scene(), before);
    Frames(10);
    EXPECT_EQ(Scene(), "Main Panel");
}

TEST_F(LevelLoaderTest, ASceneThatFailsToBuildLeavesTheLoaderWhereItIs)
{
    Build(true, false);
    const std::string before = Scene();
    // Five seconds outlast the filling and the second after it, so the load has been tried by
    // then.
    Frames(60 * 5);
    EXPECT_EQ(Scene(), before);
    ASSERT_NE(loader->operation, nullptr);
    EXPECT_TRUE(loader->operation->Failed());
}

TEST_F(LevelLoaderTest, ANextSceneMissingFromTheBuildListStartsNoLoad)
{
    Build(true);
    // The builders stay registered, so the list alone stops the load.
    rt.Scenes().SetBuildList({"Loading", "Station 1", "Station 2"});
    const std::string before = Scene();
    Frames(60 * 5);
    EXPECT_EQ(loader->operation, nullptr);
    EXPECT_EQ(bar->FillAmount(), 0);
    EXPECT_EQ(Scene(), before);
}

} // namespace
