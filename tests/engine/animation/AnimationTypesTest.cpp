/*
 * Checks that animation components can be configured from scene JSON. Each test has its own
 * registry, asset database and temporary content directory. Load writes the JSON as a scene file
 * there and reads it back through SceneFile into the active scene, after which the tests look at
 * the component getters or at the collected errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneFile.h"

namespace
{

using namespace engine;

class AnimationTypesTest : public ::testing::Test
{
protected:
    // The test's name in the path keeps the tests' directories apart. The types are registered
    // before any Load, and the content root is the directory above "scenes", so "scenes/T.json"
    // resolves to the file Load writes.
    AnimationTypesTest()
        : dir(std::filesystem::temp_directory_path() /
              ("anim-types-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          assets(registry)
    {
        RegisterAnimationTypes(registry);
        std::filesystem::create_directories(dir / "scenes");
        assets.SetContentRoot(dir.string());
    }
    ~AnimationTypesTest() override { std::filesystem::remove_all(dir); }

    bool Load(const std::string& json, std::vector<std::string>& errors)
    {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before SceneFile opens it.
        std::ofstream(dir / "scenes" / "T.json") << json;
        return SceneFile::Load("scenes/T.json", rt.Scenes().GetActiveScene(), assets, errors);
    }

    std::filesystem::path dir;
    // Must stay declared before assets, whose constructor takes it: members are built in
    // declaration order.
    Registry registry;
    AssetDatabase assets;
    Runtime rt;
};

TEST_F(AnimationTypesTest, RegistryIsSound)
{
    // The fixture's constructor has already registered the animation types, so this covers their
    // descriptions without loading a scene.
    EXPECT_TRUE(registry.Problems().empty());
}

TEST_F(AnimationTypesTest, SceneDataSetsEveryField)
{
    std::vector<std::string> errors;
    const bool ok = Load(R"({"objects": [{"name": "p", "components": [
        {"type": "Animator", "fields": {"speed": 2, "defaultPose": "Walk",
            "poseRules": [{"flag": "Dance", "pose": "Cheer"}],
            "triggerRules": [{"trigger": "Hop", "pose": "Run", "duration": 0.25}],
            "cycleSeconds": [1, 2, 3, 4]}},
        {"type": "AnimationPlayer", "fields": {"clip": "EsclatorAnim", "clipLength": 3, "speed": 1.5,
            "loop": false, "playAutomatically": false}}]}]})",
                         errors);
    // The list may be empty even when loading fails, so front() is called only after a check.
    ASSERT_TRUE(ok) << (errors.empty() ? "" : errors.front());
    SceneObject* o = SceneObject::Find("p");
    ASSERT_NE(o, nullptr);
    auto* a = o->GetComponent<Animator>();
    auto* p = o->GetComponent<AnimationPlayer>();
    // An ASSERT leaves the test here, before either pointer is dereferenced below.
    ASSERT_TRUE(a && p);
    EXPECT_EQ(a->Speed(), 2.0f);
    EXPECT_EQ(a->DefaultPose(), AnimatorPose::Walk);
    ASSERT_EQ(a->PoseRules().size(), 1u);
    EXPECT_EQ(a->PoseRules()[0].flag, "Dance");
    EXPECT_EQ(a->PoseRules()[0].pose, AnimatorPose::Cheer);
    ASSERT_EQ(a->TriggerRules().size(), 1u);
    EXPECT_EQ(a->TriggerRules()[0].pose, AnimatorPose::Run);
    EXPECT_EQ(a->TriggerRules()[0].duration, 0.25f);
    // The list holds one length per pose, and Cheer reads the fourth entry, 4.
    EXPECT_EQ(a->CycleSeconds(AnimatorPose::Cheer), 4.0f);
    EXPECT_EQ(p->Clip(), "EsclatorAnim");
    EXPECT_EQ(p->ClipLength(), 3.0f);
    EXPECT_EQ(p->Speed(), 1.5f);
    EXPECT_FALSE(p->Loop());
    // Nothing has started the player, because playAutomatically is false in the data.
    EXPECT_FALSE(p->IsPlaying());
}

TEST_F(AnimationTypesTest, UnknownPoseNameIsAnError)
{
    std::vector<std::string> errors;
    // "Swim" names no pose, so the load must fail and say why instead of quietly keeping a
    // default.
    EXPECT_FALSE(Load(R"({"objects": [{"name": "p", "components": [
        {"type": "Animator", "fields": {"defaultPose": "Swim"}}]}]})",
                      errors));
    EXPECT_FALSE(errors.empty());
}

} // namespace
