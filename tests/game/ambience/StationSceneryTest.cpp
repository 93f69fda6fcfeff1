// In the shipped stations the combiner merges the static scenery and nothing that lights up,
// moves or is switched: lamps, lights, gates and trains keep their own renderers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/app/EngineTypes.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/SceneData.h"
#include "engine/render/MeshRenderer.h"
#include "game/ambience/GroundLight.h"
#include "game/ambience/NeonLight.h"
#include "game/ambience/RockLight.h"
#include "game/trains/TrainLight.h"

namespace
{

class StationSceneryTest : public ::testing::TestWithParam<const char*>
{
protected:
    // The audio backend is made current before the engine modules are created, so it is already
    // there for any module that looks for it.
    StationSceneryTest()
    {
        gametest::InstallTypes();
        engine::AudioBackend::SetCurrent(&audio);
        engine::CreateEngineModules(rt);
    }
    ~StationSceneryTest() override { engine::AudioBackend::SetCurrent(nullptr); }

    // Components of type T (inactive ones too) whose object has lost its renderer.
    template <class T> int WithoutRenderer()
    {
        std::vector<T*> found;
        rt.FindComponents(found, true);
        // Without this check a station lacking such lights would return 0 and pass as if every
        // light had kept its renderer.
        EXPECT_FALSE(found.empty()) << "the station has no " << typeid(T).name();
        int n = 0;
        for (T* c : found)
            n += c->GetObject().template GetComponent<engine::MeshRenderer>() ? 0 : 1;
        return n;
    }

    gametest::ScratchPrefs prefs{"scenery"};
    engine::NullAudioBackend audio;
    // Declared last, so the runtime is destroyed first, while the audio backend and the prefs
    // still exist.
    engine::Runtime rt;
};

TEST_P(StationSceneryTest, StaticSceneryIsMergedAndWhatLightsUpKeepsItsRenderer)
{
    std::string error;
    ASSERT_TRUE(engine::InstallSceneData(rt, METRO_SOURCE_CONTENT_DIR, error)) << error;
    ASSERT_TRUE(rt.Scenes().LoadScene(GetParam())) << rt.Scenes().LastError();
    // The scene is examined after two frames, not straight after loading, so the result includes
    // what its objects do as they start.
    rt.Step(1.0f / 60);
    rt.Step(1.0f / 60);
    int merged = 0;
    // An object marked for destruction can still be in the scene's list, so it is left out of the
    // count.
    for (const auto& o : rt.Scenes().GetActiveScene().Objects())
        merged += o->Name() == "Level_Combined" && !o->IsDestroying() ? 1 : 0;
    EXPECT_GE(merged, 5);
    EXPECT_EQ(WithoutRenderer<game::NeonLight>(), 0);
    EXPECT_EQ(WithoutRenderer<game::RockLight>(), 0);
    EXPECT_EQ(WithoutRenderer<game::GroundLight>(), 0);
    EXPECT_EQ(WithoutRenderer<game::TrainLight>(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, StationSceneryTest, ::testing::Values("Station 1", "Station 2"),
                         [](const auto& info)
                         {
                             // Test names may not contain spaces, so "Station 1" becomes
                             // "Station_1".
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

} // namespace
