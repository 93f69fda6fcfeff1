/*
 * Checks that the render components can be registered, filled from scene JSON and turned into a
 * frame. SetUp registers the types, writes a small content folder and points the fixture's asset
 * database at it; each test then writes its own scene and loads it into the active scene. Results
 * are read back from the components and, at the end of the path, from RenderWorld::BuildFrame. It
 * uses the plain RenderFixture, so nothing here is skipped for lack of offscreen OpenGL.
 */
#include "RenderTestSupport.h"

#include <filesystem>
#include <fstream>

#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneFile.h"
#include "engine/render/AmbientLight.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TrailRenderer.h"

namespace
{

using namespace engine;

// A content folder with one material asset; scenes are written per test.
class RenderTypesTest : public render_test::RenderFixture
{
protected:
    void SetUp() override
    {
        RegisterRenderTypes(registry);
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "assets");
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before anything reads it.
        std::ofstream(dir / "assets" / "red.json")
            << R"({"type": "Material", "fields": {"_BaseColor": "#ff0000", "_EmissionColor": [0, 0.5, 0], "unlit": true}})";
        assets.SetContentRoot(dir.string());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Takes the inside of the "objects" array, so several objects are passed separated by commas.
    // Each call overwrites S.json and clears errors, so errors describes the latest load only; the
    // objects go into the scene that is active in rt.
    bool LoadScene(const std::string& objects)
    {
        std::ofstream(dir / "scenes" / "S.json") << R"({"objects": [)" << objects << "]}";
        errors.clear();
        return SceneFile::Load("scenes/S.json", rt.Scenes().GetActiveScene(), assets, errors);
    }

    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("metro-render-types-test-" + std::to_string(::getpid()));
    // Must stay above assets: members are built in declaration order, and assets is constructed
    // from the registry. The registry is still empty at that point and is filled in SetUp, before
    // the first load.
    Registry registry;
    AssetDatabase assets{registry};
    std::vector<std::string> errors;
};

TEST_F(RenderTypesTest, RegistrationIsSound)
{
    // Comparing with an empty list, instead of testing empty(), makes a failure print the problems
    // themselves.
    EXPECT_EQ(registry.Problems(), std::vector<std::string>{});
    for (const char* type : {"Camera", "MeshFilter", "MeshRenderer", "LineRenderer", "TrailRenderer",
                             "ParticleBurst", "Light", "AmbientLight", "Material", "Texture"})
        EXPECT_NE(registry.Find(std::string_view(type)), nullptr) << type;
}

TEST_F(RenderTypesTest, SceneDataSetsEveryRenderField)
{
    // Nearly every value is chosen to be easy to tell apart, so a field that was skipped or
    // swapped with its neighbour is noticed. Colours appear as "#rrggbb", as three numbers and as
    // four, to cover each spelling.
    ASSERT_TRUE(LoadScene(R"(
        {"name": "cam", "tag": "MainCamera", "transform": {"position": [0, 0, -5]},
         "components": [{"type": "Camera", "fields": {}}]},
        {"name": "box", "components": [
            {"type": "MeshFilter", "fields": {"primitive": "Box", "size": [1, 2, 1]}},
            {"type": "MeshRenderer", "fields": {"materials": [{"asset": "assets/red.json"}]}}]},
        {"name": "sun", "components": [
            {"type": "Light", "fields": {"color": [1, 0.5, 0], "intensity": 2}},
            {"type": "AmbientLight", "fields": {"skyColor": [0.1, 0.2, 0.3], "groundColor": [0.3, 0.2, 0.1]}}]},
        {"name": "fx", "components": [
            {"type": "LineRenderer", "fields": {"positions": [[0, 0, 0], [1, 0, 0]], "useWorldSpace": false,
                "startWidth": 0.3, "endWidth": 0.1, "startColor": "#ffffff", "endColor": [1, 1, 1, 0]}},
            {"type": "TrailRenderer", "fields": {"time": 2, "startWidth": 0.5, "endWidth": 0.25,
                "startColor": "#ff0000", "endColor": "#0000ff", "minVertexDistance": 0.2, "emitting": false}},
            {"type": "ParticleBurst", "fields": {"count": 7, "lifetime": 1.5, "speed": 3, "gravity": 2,
                "startSize": 0.4, "endSize": 0.1, "colors": ["#00ff00"], "upwardBias": 1, "playOnEnable": true}}]}
    )")) << (errors.empty() ? "" : errors.front());

    SceneObject* box = SceneObject::Find("box");
    ASSERT_NE(box, nullptr);
    const Mesh* mesh = box->GetComponent<MeshFilter>()->GetMesh();
    ASSERT_NE(mesh, nullptr);
    // Half of the size [1, 2, 1], as the box is centred on its origin.
    EXPECT_TRUE(mesh->BoundsMax() == Vector3(0.5f, 1, 0.5f));
    const MeshRenderer* renderer = box->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer->SharedMaterial(), nullptr);
    EXPECT_TRUE(renderer->SharedMaterial()->Unlit());
    EXPECT_TRUE(renderer->ResolvedColor(0, "_BaseColor") == Color::Red());
    // The asset gives three numbers only, so the alpha of 1 is filled in by the reader.
    EXPECT_TRUE(renderer->ResolvedColor(0, "_EmissionColor") == Color(0, 0.5f, 0, 1));

    SceneObject* sun = SceneObject::Find("sun");
    EXPECT_TRUE(sun->GetComponent<Light>()->GetColor() == Color(1, 0.5f, 0, 1));
    EXPECT_EQ(sun->GetComponent<Light>()->Intensity(), 2.0f);
    EXPECT_TRUE(sun->GetComponent<AmbientLight>()->GroundColor() == Color(0.3f, 0.2f, 0.1f, 1));

    SceneObject* fx = SceneObject::Find("fx");
    const auto* line = fx->GetComponent<LineRenderer>();
    EXPECT_EQ(line->PositionCount(), 2);
    EXPECT_FALSE(line->UseWorldSpace());
    EXPECT_EQ(line->StartWidth(), 0.3f);
    // With four numbers the alpha is taken from the data, here 0, and not replaced by 1.
    EXPECT_TRUE(line->EndColor() == Color(1, 1, 1, 0));
    const auto* trail = fx->GetComponent<TrailRenderer>();
    EXPECT_EQ(trail->Time(), 2.0f);
    EXPECT_EQ(trail->MinVertexDistance(), 0.2f);
    EXPECT_FALSE(trail->Emitting());
    EXPECT_TRUE(trail->EndColor() == Color(0, 0, 1, 1));
    const auto* burst = fx->GetComponent<ParticleBurst>();
    EXPECT_EQ(burst->Count(), 7);
    EXPECT_EQ(burst->Lifetime(), 1.5f);
    EXPECT_EQ(burst->UpwardBias(), 1.0f);
    ASSERT_EQ(burst->Colors().size(), 1u);
    // All seven particles exist right after loading, before any time has passed, because
    // playOnEnable starts the burst.
    EXPECT_EQ(burst->AliveCount(), 7) << "played when enabled";

    RenderFrame frame;
    RenderWorld::Current().BuildFrame(frame, 10, 10);
    // Only the box counts as a mesh; the line, the trail and the burst in the same scene must not
    // add entries here.
    EXPECT_EQ(frame.meshes.size(), 1u);
    // The light's colour times its intensity: (1, 0.5, 0, 1) * 2. Alpha is scaled as well, hence
    // the 2 at the end.
    EXPECT_TRUE(frame.lightColor == Color(2, 1, 0, 2));
}

TEST_F(RenderTypesTest, UnknownPrimitiveNamesAreSceneErrors)
{
    EXPECT_FALSE(LoadScene(R"({"name": "blob", "components": [
        {"type": "MeshFilter", "fields": {"primitive": "Blob"}}]})"));
    // Fatal because front() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("Blob"), std::string::npos) << errors.front();
}

TEST_F(RenderTypesTest, MeshFilesAreReadRelativeToTheContentFolder)
{
    std::filesystem::create_directories(dir / "meshes");
    std::ofstream(dir / "meshes" / "tri.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    // MeshFilter resolves its file through the global database and not the fixture's assets, so
    // the global root is redirected for a moment. It is shared by the whole process and has to be
    // put back.
    const std::string before = AssetDatabase::Global().ContentRoot();
    AssetDatabase::Global().SetContentRoot(dir.string());
    auto& filter = SceneObject::Create("tri")->AddComponent<MeshFilter>();
    filter.SetFile("meshes/tri.obj");
    // The mesh is fetched while the temporary root is still set, so the relative path resolves
    // whether the file is read in SetFile or here.
    const Mesh* mesh = filter.GetMesh();
    // Restored before the assertions, since a failing ASSERT returns at once and would leave later
    // tests with a deleted folder as their root.
    AssetDatabase::Global().SetContentRoot(before);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->TriangleCount(), 1u);
    filter.SetFile("");
    EXPECT_EQ(filter.GetMesh()->TriangleCount(), 12u) << "back to the primitive (a box by default)";
}

} // namespace
