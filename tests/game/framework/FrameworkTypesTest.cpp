/*
 * Checks that the framework's types can be described by the registry and loaded from JSON assets:
 * stored values replace defaults, omitted ones keep them, and faulty files are refused with an
 * error that names the field. The fixture registers the types and points an asset database at a
 * scratch content folder. The loading tests write their files there and then load them, so the
 * JSON keys, the registered fields and the object's members are tested together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTypes.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "game/framework/FrameworkTypes.h"
#include "game/framework/PoolObjectDef.h"
#include "game/framework/ScoreEvent.h"
#include "game/framework/TutorialEvent.h"

using namespace game;
namespace fs = std::filesystem;

namespace
{

class FrameworkTypesTest : public framework_test::FrameworkFixture
{
protected:
    FrameworkTypesTest() : db(registry)
    {
        // The audio types are needed too, as the expected list covers AudioClip and AudioSource.
        engine::RegisterAudioTypes(registry);
        RegisterFrameworkTypes(registry);
        // The content folder lies in the scratch store's own temp folder, so it is deleted along
        // with it.
        root = prefs.Path().parent_path() / "content";
        fs::create_directories(root / "assets");
        fs::create_directories(root / "templates");
        db.SetContentRoot(root.string());
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // load reads it.
    void WriteAsset(const std::string& path, const std::string& json) { std::ofstream(root / path) << json; }
    // For assets that should load: a null result fails the test with the database's message but is
    // still returned, so callers assert on the pointer before using it.
    template <class T> T* Load(const std::string& path)
    {
        std::string error;
        T* t = db.Load<T>(path, &error);
        EXPECT_NE(t, nullptr) << error;
        return t;
    }

    // Declared before the database, which is built from it and is therefore destroyed first.
    engine::Registry registry;
    engine::AssetDatabase db;
    fs::path root;
};

TEST_F(FrameworkTypesTest, RegistryAcceptsEveryTypeWithItsFields)
{
    EXPECT_EQ(registry.Problems(), std::vector<std::string>{});
    const std::vector<std::pair<const char*, std::vector<const char*>>> expected = {
        {"ScoreEvent", {"Count", "position"}},
        {"TutorialEvent", {"Count"}},
        {"LevelCompleteEvent", {}},
        {"GenericGameEventListener", {"m_Event"}},
        {"PoolObjectDef", {"defaultSpawnCount", "makeExtraCount", "returnToParentToReuse", "poolObject"}},
        {"PoolInitializer", {"pools", "parents"}},
        {"SaveManager", {}},
        {"SoundIDClipPair", {"m_SoundID", "m_AudioClip"}},
        {"AudioManager", {"m_MusicSource", "m_EffectSource", "m_MinSoundInterval", "m_Sounds"}},
        {"AudioClip", {"filePath", "length"}},
        {"AudioSource", {"mute", "clip", "loop", "volume", "playOnAwake"}},
    };
    for (const auto& [type, fields] : expected)
    {
        const engine::TypeInfo* t = registry.Find(std::string_view(type));
        ASSERT_NE(t, nullptr) << type;
        // Comparing the count as well makes an added field fail here, not just a missing or
        // renamed one.
        EXPECT_EQ(t->Fields().size(), fields.size()) << type;
        for (const char* f : fields)
            EXPECT_NE(t->FindField(f), nullptr) << type << "." << f;
    }
    EXPECT_NE(registry.FindEnum(std::string_view("SoundID")), nullptr);
    EXPECT_NE(registry.FindEnum(std::string_view("ObjectType")), nullptr);
}

TEST_F(FrameworkTypesTest, StoredPayloadReplacesTheConstructionDefault)
{
    WriteAsset("assets/score.json",
               R"({"type": "ScoreEvent", "fields": {"Count": 3, "position": [1, 2, 3]}})");
    WriteAsset("assets/plain.json", R"({"type": "ScoreEvent", "fields": {}})");
    WriteAsset("assets/tutorial.json", R"({"type": "TutorialEvent", "fields": {"Count": 2}})");
    ScoreEvent* stored = Load<ScoreEvent>("assets/score.json");
    ScoreEvent* plain = Load<ScoreEvent>("assets/plain.json");
    TutorialEvent* tutorial = Load<TutorialEvent>("assets/tutorial.json");
    ASSERT_TRUE(stored && plain && tutorial);
    EXPECT_EQ(stored->Count, 3);
    EXPECT_EQ(stored->position, engine::Vector3(1, 2, 3));
    EXPECT_EQ(plain->Count, -1);
    EXPECT_EQ(tutorial->Count, 2);
    stored->Raise();
    // Raise ends with a reset, which puts back the construction default of -1 and not the 3 read
    // from the file.
    EXPECT_EQ(stored->Count, -1);
}

TEST_F(FrameworkTypesTest, PoolAssetKeepsDefaultsForWhatTheFileLeavesOut)
{
    WriteAsset("templates/thing.json", R"({"object": {"name": "Thing"}})");
    WriteAsset("assets/pool.json", R"({"type": "PoolObjectDef", "fields": {"makeExtraCount": 10,
        "poolObject": {"template": "templates/thing.json"}}})");
    PoolObjectDef* pool = Load<PoolObjectDef>("assets/pool.json");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->defaultSpawnCount, 5);
    EXPECT_EQ(pool->makeExtraCount, 10);
    EXPECT_FALSE(pool->returnToParentToReuse);
    EXPECT_TRUE(pool->pool.empty());
}

TEST_F(FrameworkTypesTest, PoolAssetWithoutItsTemplateIsRefused)
{
    // The two ways to lack a template: the key is absent, or it is an explicit null.
    for (const char* fields : {R"({"makeExtraCount": 10})", R"({"poolObject": null})"})
    {
        WriteAsset("assets/pool.json", std::string(R"({"type": "PoolObjectDef", "fields": )") + fields + "}");
        // Both rounds write to the same path, so a new database keeps the first load from
        // affecting the second.
        engine::AssetDatabase fresh(registry);
        fresh.SetContentRoot(root.string());
        std::string error;
        EXPECT_EQ(fresh.Load<PoolObjectDef>("assets/pool.json", &error), nullptr) << fields;
        // The quotes are part of the search text, so the message has to quote the field's name
        // exactly.
        EXPECT_NE(error.find("\"poolObject\""), std::string::npos) << error;
    }
}

TEST_F(FrameworkTypesTest, WronglyTypedPayloadIsRefusedNamingTheField)
{
    // A string where a number belongs must fail the whole load instead of leaving Count at its
    // default.
    WriteAsset("assets/score.json", R"({"type": "ScoreEvent", "fields": {"Count": "many"}})");
    std::string error;
    EXPECT_EQ(db.Load<ScoreEvent>("assets/score.json", &error), nullptr);
    EXPECT_NE(error.find("Count"), std::string::npos) << error;
}

} // namespace
