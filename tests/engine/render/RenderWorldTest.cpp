/*
 * Checks what RenderWorld puts into a frame and what reaches its backend. Tests take one of two
 * routes: rt.Step runs whole frames, whose frame, draw and overlay counts are then read from the
 * NullRenderBackend, while BuildFrame fills a RenderFrame directly so that single draws, lights
 * and matrices can be inspected. Both routes go through RenderWorld::Current(), so the fixture
 * attaches its backend before a test and detaches it afterwards. The scene has to be in place
 * before the step or build whose result is checked.
 */
#include "RenderTestSupport.h"

#include <ostream>

#include "engine/render/AmbientLight.h"
#include "engine/render/Light.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderWorld.h"

namespace
{

using namespace engine;

class RenderWorldTest : public render_test::RenderFixture
{
protected:
    void SetUp() override { RenderWorld::Current().SetBackend(&backend); }
    // The backend is a member that is destroyed with the fixture after TearDown, so the world has
    // to let go of its address first.
    void TearDown() override { RenderWorld::Current().SetBackend(nullptr); }

    // Boxes made this way share the origin, so a test that must tell their draws apart by position
    // has to move one of them.
    MeshRenderer& AddBox(const std::string& name)
    {
        return AddShape(name, PrimitiveType::Box, {}, {1, 1, 1}, nullptr);
    }

    NullRenderBackend backend;
};

// What is done to the second of two boxes before a frame, and how many draws the frame gets.
struct VisibilityCase
{
    const char* name;
    // Lambdas without captures convert to this plain function pointer. That is why a case receives
    // all three arguments even if it uses just one or none.
    void (*change)(SceneObject& box, MeshRenderer& renderer, SceneObject& parent);
    // Total for the whole frame, including the first box, which no case touches: hiding the second
    // box leaves 1, not 0.
    std::size_t draws;
};
// GoogleTest finds this through argument-dependent lookup and prints the case name in messages
// instead of the raw bytes of the struct.
void PrintTo(const VisibilityCase& c, std::ostream* os)
{
    *os << c.name;
}

// The humanoid case swaps the second box's single draw for one per sub-mesh, hence 1 +
// k_HumanoidSubMeshes. With primitive None the renderer stays active but adds nothing, so the
// first box's 1 remains.
const VisibilityCase k_VisibilityCases[] = {
    {"BothShown", [](SceneObject&, MeshRenderer&, SceneObject&) {}, 2},
    {"ObjectInactive", [](SceneObject& o, MeshRenderer&, SceneObject&) { o.SetActive(false); }, 1},
    {"RendererDisabled", [](SceneObject&, MeshRenderer& r, SceneObject&) { r.SetEnabled(false); }, 1},
    {"ParentInactive", [](SceneObject&, MeshRenderer&, SceneObject& p) { p.SetActive(false); }, 1},
    {"Destroyed", [](SceneObject& o, MeshRenderer&, SceneObject&) { SceneObject::Destroy(&o); }, 1},
    {"ReactivatedCountsAgain",
     [](SceneObject& o, MeshRenderer&, SceneObject&)
     {
         // Off and on again must leave the renderer registered once: a total of 1 would mean it
         // was lost, 3 that it was added twice.
         o.SetActive(false);
         o.SetActive(true);
     },
     2},
    {"HumanoidDrawsEachSubMesh",
     [](SceneObject& o, MeshRenderer&, SceneObject&)
     { o.GetComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Humanoid); },
     1 + MeshPrimitives::k_HumanoidSubMeshes},
    {"NoMeshDrawsNothing",
     [](SceneObject& o, MeshRenderer&, SceneObject&)
     { o.GetComponent<MeshFilter>()->SetPrimitive(PrimitiveType::None); },
     1},
};

class RenderVisibilityTest : public RenderWorldTest, public ::testing::WithParamInterface<VisibilityCase>
{
};

TEST_P(RenderVisibilityTest, NullBackendCountsDrawsOfActiveRenderersOnly)
{
    AddCamera();
    AddBox("Shown");
    SceneObject* parent = SceneObject::Create("Parent");
    MeshRenderer& second = AddBox("Second");
    // Just the second box goes under the parent, so deactivating the parent takes away one draw
    // and leaves the first box alone.
    second.GetTransform().SetParent(&parent->GetTransform());
    GetParam().change(second.GetObject(), second, *parent);
    rt.Step(1.0f / 60);
    rt.Step(1.0f / 60); // the second frame sees deferred destruction done
    EXPECT_EQ(backend.FrameCount(), 2);
    EXPECT_EQ(backend.LastMeshDraws(), GetParam().draws);
    EXPECT_TRUE(backend.LastHadCamera());
}

// The case name becomes part of the test name, so it must be unique and consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RenderVisibilityTest, ::testing::ValuesIn(k_VisibilityCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderWorldTest, WithoutACameraNothingIsDrawnButTheFrameGoesOut)
{
    AddBox("Box");
    // With a camera this box would give 1 draw, so the 0 below comes from the missing camera and
    // not from an empty scene.
    rt.Step(1.0f / 60);
    EXPECT_EQ(backend.FrameCount(), 1);
    EXPECT_FALSE(backend.LastHadCamera());
    EXPECT_EQ(backend.LastMeshDraws(), 0u);
}

TEST_F(RenderWorldTest, DisabledRenderingSkipsFramesButBuildingStillWorks)
{
    AddCamera();
    AddBox("Box");
    // The switch governs what rt.Step sends to the backend. BuildFrame called directly ignores it
    // and takes the frame size from its arguments.
    RenderWorld::Current().SetRenderEnabled(false);
    rt.Step(1.0f / 60);
    EXPECT_EQ(backend.FrameCount(), 0);
    RenderFrame frame;
    RenderWorld::Current().BuildFrame(frame, 10, 20);
    EXPECT_EQ(frame.meshes.size(), 1u);
    EXPECT_EQ(frame.width, 10);
    EXPECT_EQ(frame.height, 20);
}

TEST_F(RenderWorldTest, BuildingAtAnotherSizeLeavesTheScreenAlone)
{
    Camera& cam = AddCamera();
    AddBox("Box");
    RenderFrame frame;
    RenderWorld::Current().BuildFrame(frame, 100, 100);
    // Square target: the projection's x and y scales are equal; the screen is still portrait.
    EXPECT_NEAR(frame.projection(0, 0), frame.projection(1, 1), 1e-5f);
    EXPECT_EQ(Screen::Width(), Screen::k_DefaultWidth);
    // A build that wrote the target's 100 / 100 = 1 into the camera and left it there would fail
    // here.
    EXPECT_LT(cam.Aspect(), 1.0f);
}

TEST_F(RenderWorldTest, OverridesChangeOnlyTheirObjectAndSlot)
{
    AddCamera();
    Material& shared = MakeMaterial({0.2f, 0.4f, 0.6f, 1});
    shared.SetEmissionColor({0.1f, 0, 0, 1});
    MeshRenderer& a = AddShape("A", PrimitiveType::Box, {}, {1, 1, 1}, &shared);
    // B stands at x = 2 because draws are matched to renderers by position below; at a shared
    // position the lookup would return the same draw for both.
    MeshRenderer& b = AddShape("B", PrimitiveType::Box, {2, 0, 0}, {1, 1, 1}, &shared);
    EXPECT_TRUE(a.SetColorOverride(0, Material::k_BaseColor, Color::Red()));
    EXPECT_TRUE(a.SetColorOverride(0, "_EmissionColor", Color::Green()));
    // An unknown property and a negative slot are both refused with false. The base colour in the
    // frame below is still red, so the refused green left no trace.
    EXPECT_FALSE(a.SetColorOverride(0, "_Glossiness", Color::Green()));
    EXPECT_FALSE(a.SetColorOverride(-1, Material::k_BaseColor, Color::Green()));

    RenderFrame frame;
    RenderWorld::Current().BuildFrame(frame, 10, 10);
    ASSERT_EQ(frame.meshes.size(), 2u);
    // Compares positions instead of relying on the order of the draws. Without a match it records
    // a failure and returns an empty draw, so the remaining checks still run.
    const auto drawOf = [&](const MeshRenderer& r)
    {
        for (const auto& d : frame.meshes)
            if (d.model.GetPosition() == r.GetTransform().Position()) return d;
        ADD_FAILURE() << "no draw for " << r.Name();
        return RenderFrame::MeshDraw{};
    };
    EXPECT_TRUE(drawOf(a).baseColor == Color::Red());
    EXPECT_TRUE(drawOf(a).emissionColor == Color::Green());
    EXPECT_TRUE(drawOf(b).baseColor == shared.BaseColor());
    EXPECT_TRUE(drawOf(b).emissionColor == shared.EmissionColor());
    EXPECT_TRUE(shared.BaseColor() == Color(0.2f, 0.4f, 0.6f, 1)) << "the shared material must not change";

    Color got;
    EXPECT_TRUE(a.GetColorOverride(0, "_BaseColor", got));
    a.ClearColorOverride(0, "_BaseColor");
    EXPECT_FALSE(a.GetColorOverride(0, "_BaseColor", got));
    // Clearing one property makes that one fall back to the shared material; the emission override
    // in the same slot stays until ClearColorOverrides.
    EXPECT_TRUE(a.ResolvedColor(0, "_BaseColor") == shared.BaseColor());
    EXPECT_TRUE(a.ResolvedColor(0, "_EmissionColor") == Color::Green());
    a.ClearColorOverrides();
    EXPECT_TRUE(a.ResolvedColor(0, "_EmissionColor") == shared.EmissionColor());
}

TEST_F(RenderWorldTest, SubMeshesTakeTheirMaterialOrTheLastOne)
{
    AddCamera();
    Material& top = MakeMaterial(Color::Red());
    Material& skin = MakeMaterial(Color::Green(), true);
    MeshRenderer& r = AddShape("Figure", PrimitiveType::Humanoid, {}, {1, 1, 1}, nullptr);
    r.SetSharedMaterials({Ref<Material>(&top), Ref<Material>(&skin)});
    // Set for slot 1, yet expected on each sub-mesh after the first: those sub-meshes all resolve
    // to the last material slot, and the override goes with the slot. Skin's own green therefore
    // never shows.
    r.SetColorOverride(1, "_BaseColor", Color::Yellow());
    RenderFrame frame;
    RenderWorld::Current().BuildFrame(frame, 10, 10);
    ASSERT_EQ(frame.meshes.size(), static_cast<std::size_t>(MeshPrimitives::k_HumanoidSubMeshes));
    for (const auto& d : frame.meshes)
    {
        const bool first = d.subMesh == 0;
        EXPECT_TRUE(d.baseColor == (first ? Color::Red() : Color::Yellow())) << "sub-mesh " << d.subMesh;
        // The override changes colour alone, so this flag still comes from the material: top is
        // lit, and skin, made with true, is unlit.
        EXPECT_EQ(d.unlit, !first) << "sub-mesh " << d.subMesh;
    }
    // No materials at all: the default one.
    r.SetSharedMaterials({});
    r.ClearColorOverrides();
    RenderWorld::Current().BuildFrame(frame, 10, 10);
    // The frame object is reused, so the build must have replaced the red and yellow draws of the
    // first pass.
    for (const auto& d : frame.meshes)
        EXPECT_TRUE(d.baseColor == Material::Default().BaseColor());
}

TEST_F(RenderWorldTest, MirroredTransformsAreMarked)
{
    AddCamera();
    MeshRenderer& plain = AddBox("Plain");
    MeshRenderer& flipped = AddBox("Flipped");
    // One negative axis makes the determinant negative (-1 * 1 * 1 = -1), which reverses the
    // winding of triangles; two negative axes would cancel out.
    flipped.GetTransform().SetLocalScale({-1, 1, 1});
    flipped.GetTransform().SetPosition({3, 0, 0});
    RenderFrame frame;
    RenderWorld::Current().BuildFrame(frame, 10, 10);
    ASSERT_EQ(frame.meshes.size(), 2u);
    // The order of the draws is not assumed: the plain one is recognised by its position, which is
    // why the flipped box was moved to x = 3.
    const bool plainFirst = frame.meshes[0].model.GetPosition() == plain.GetTransform().Position();
    const auto& p = frame.meshes[plainFirst ? 0 : 1];
    const auto& f = frame.meshes[plainFirst ? 1 : 0];
    // Exactly one of the two winds the other way on screen, whatever the view's handedness.
    EXPECT_NE(p.mirrored, f.mirrored);
}

TEST_F(RenderWorldTest, LightsAndAmbientComeFromTheFirstEnabledComponents)
{
    AddCamera();
    RenderFrame frame;
    RenderWorld& world = RenderWorld::Current();
    world.BuildFrame(frame, 10, 10);
    EXPECT_TRUE(frame.lightDirection == world.DefaultLightDirection());
    EXPECT_TRUE(frame.ambientSky == world.DefaultAmbientSky());

    SceneObject* sun = SceneObject::Create("Sun");
    // Turning 90 degrees about x points the forward axis straight down, which gives the
    // Vector3::Down() expected below.
    sun->GetTransform().SetEulerAngles({90, 0, 0});
    Light& light = sun->AddComponent<Light>();
    light.SetColor({1, 0.5f, 0.25f, 1});
    light.SetIntensity(2);
    AmbientLight& ambient = sun->AddComponent<AmbientLight>();
    ambient.SetSkyColor({0.1f, 0.2f, 0.3f, 1});
    world.BuildFrame(frame, 10, 10);
    EXPECT_TRUE(frame.lightDirection == Vector3::Down()) << frame.lightDirection.y;
    // Intensity scales all four channels, alpha included: (1, 0.5, 0.25, 1) * 2 = (2, 1, 0.5, 2).
    EXPECT_TRUE(frame.lightColor == Color(2, 1, 0.5f, 2));
    EXPECT_TRUE(frame.ambientSky == Color(0.1f, 0.2f, 0.3f, 1));

    // The Light itself stays enabled; its inactive object is enough to bring the default direction
    // back.
    sun->SetActive(false);
    world.BuildFrame(frame, 10, 10);
    EXPECT_TRUE(frame.lightDirection == world.DefaultLightDirection());
}

TEST_F(RenderWorldTest, OverlayCallbacksRunEveryFrameAndImmediateItemsOnce)
{
    int calls = 0;
    RenderWorld& world = RenderWorld::Current();
    // The lambda refers to the local counter, so it is removed by its id before the test returns.
    const int id = world.AddOverlayCallback(
        [&](OverlayBatch& o)
        {
            ++calls;
            o.DrawRect({0, 0}, {10, 10}, Color::White());
        });
    world.Overlay().DrawText("once", {5, 5}, 12, Color::White());
    // The first frame holds the rectangle and the text, 2 items; the second just the newly drawn
    // rectangle, 1; the third nothing. The callback thus runs in two of three frames. No camera is
    // added, so overlay items do not depend on one.
    rt.Step(1.0f / 60);
    EXPECT_EQ(backend.LastOverlayItems(), 2u);
    rt.Step(1.0f / 60);
    EXPECT_EQ(backend.LastOverlayItems(), 1u);
    world.RemoveOverlayCallback(id);
    rt.Step(1.0f / 60);
    EXPECT_EQ(backend.LastOverlayItems(), 0u);
    EXPECT_EQ(calls, 2);
}

TEST_F(RenderWorldTest, RemovingRenderersInAnyOrderKeepsTheRest)
{
    AddCamera();
    std::vector<Ref<SceneObject>> boxes;
    for (int i = 0; i < 6; ++i)
        boxes.emplace_back(&AddBox("Box" + std::to_string(i)).GetObject());
    // First, last and a middle box, so removal is tried at both ends and inside: 6 - 3 = 3 remain,
    // and bringing back box 5 makes 4.
    for (int i : {0, 5, 2})
        boxes[static_cast<std::size_t>(i)]->SetActive(false);
    EXPECT_EQ(RenderWorld::Current().RendererCount(), 3u);
    boxes[5]->SetActive(true);
    EXPECT_EQ(RenderWorld::Current().RendererCount(), 4u);
    rt.Step(1.0f / 60);
    EXPECT_EQ(backend.LastMeshDraws(), 4u);
}

} // namespace
