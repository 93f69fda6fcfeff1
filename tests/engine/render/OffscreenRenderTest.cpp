/*
 * Renders small scenes offscreen with OpenGL and compares single pixels with colours worked out by
 * hand. Most tests place a camera and shapes through the fixture, call Render and read the result
 * with ColorNear, which allows for rounding. One test drives the context, backend and target
 * itself so that it can count draw calls, and others go through PNG files or the overlay
 * callbacks. The fixture skips the tests where no offscreen context is available. Image rows run
 * from the top, while world and overlay coordinates run upwards.
 */
#include "RenderTestSupport.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "engine/render/AmbientLight.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"

namespace
{

using namespace engine;
using render_test::ColorNear;

class OffscreenRenderTest : public render_test::GlRenderFixture
{
};

TEST_F(OffscreenRenderTest, RedBoxIsRedAtTheCentreAndBackgroundInTheCorner)
{
    AddCamera();
    AddShape("Box", PrimitiveType::Box, {0, 0, 0}, {1, 1, 1}, &MakeMaterial(Color::Red(), true));
    const Image img = Render(64, 64);
    ASSERT_EQ(img.Width(), 64);
    ASSERT_EQ(img.Height(), 64);
    // The box's front face is 4.5 units from the camera, where a 60 degree view shows about 5.2
    // units over 64 pixels. The box is thus about 12 pixels wide around the centre, far from the
    // corners.
    EXPECT_TRUE(ColorNear(img.GetPixel(32, 32), Color::Red()));
    EXPECT_TRUE(ColorNear(img.GetPixel(0, 0), Color::Black()));
    EXPECT_TRUE(ColorNear(img.GetPixel(63, 63), Color::Black()));
}

TEST_F(OffscreenRenderTest, ColourOverridesChangeThePixels)
{
    AddCamera();
    MeshRenderer& box =
        AddShape("Box", PrimitiveType::Box, {0, 0, 0}, {1, 1, 1}, &MakeMaterial(Color::Red(), true));
    box.SetColorOverride(0, "_BaseColor", Color::Green());
    EXPECT_TRUE(ColorNear(Render(32, 32).GetPixel(16, 16), Color::Green()));
    // Emission adds on top of a black lit surface whatever the light.
    MeshRenderer& lit =
        AddShape("Lit", PrimitiveType::Box, {0, 0, -1}, {0.5f, 0.5f, 0.5f}, &MakeMaterial(Color::Black()));
    lit.SetColorOverride(0, "_EmissionColor", {0.2f, 0.4f, 0.6f, 1});
    EXPECT_TRUE(ColorNear(Render(32, 32).GetPixel(16, 16), {0.2f, 0.4f, 0.6f, 1}));
}

// A lamp lit at many times its colour keeps its hue; a dim one shows its tinted glass.
struct EmissionCase
{
    const char* name;
    Color emission;
    Color expected;
};

TEST_F(OffscreenRenderTest, StrongEmissionKeepsItsHueInsteadOfTurningWhite)
{
    // Emission above one is scaled down by its largest channel instead of being clamped per
    // channel. Green x30 is (5.4, 27.3, 12.6); divided by 27.3 that is about (0.2, 1, 0.46),
    // whereas clamping would give white.
    const EmissionCase cases[] = {
        {"green x30", Color{0.18f, 0.91f, 0.42f, 1} * 30.0f, {0.2f, 1, 0.46f, 1}},
        {"yellow x30", Color{1, 0.82f, 0.25f, 1} * 30.0f, {1, 0.82f, 0.25f, 1}},
        {"red x30", Color{1, 0.3f, 0.3f, 1} * 30.0f, {1, 0.3f, 0.3f, 1}},
        {"below one is added as it is", {0.2f, 0.4f, 0.6f, 1}, {0.2f, 0.4f, 0.6f, 1}},
        {"off", {0, 0, 0, 1}, {0, 0, 0, 1}},
    };
    for (const EmissionCase& c : cases)
    {
        // Each case needs its own runtime, or the lamps of earlier cases would stand in the same
        // place. The materials belong to the fixture and so outlive it.
        Runtime local;
        AddCamera();
        MeshRenderer& lamp =
            AddShape("Lamp", PrimitiveType::Box, {0, 0, 0}, {1, 1, 1}, &MakeMaterial(Color::Black()));
        lamp.SetColorOverride(0, "_EmissionColor", c.emission);
        EXPECT_TRUE(ColorNear(Render(32, 32).GetPixel(16, 16), c.expected)) << c.name;
    }
}

TEST_F(OffscreenRenderTest, TheNearerSurfaceWinsWhateverTheOrder)
{
    for (bool nearFirst : {true, false})
    {
        Runtime local; // a fresh world per order

        AddCamera();
        Material& nearM = MakeMaterial(Color::Green(), true);
        Material& farM = MakeMaterial(Color::Red(), true);
        if (nearFirst) AddShape("Near", PrimitiveType::Box, {0, 0, -1}, {1, 1, 1}, &nearM);
        AddShape("Far", PrimitiveType::Box, {0, 0, 3}, {6, 6, 1}, &farM);
        if (!nearFirst) AddShape("Near", PrimitiveType::Box, {0, 0, -1}, {1, 1, 1}, &nearM);
        const Image img = Render(32, 32);
        EXPECT_TRUE(ColorNear(img.GetPixel(16, 16), Color::Green())) << "near first: " << nearFirst;
        // This pixel lies about 8.5 rows above the centre. The near box reaches only about 4 rows
        // up and the far one about 11, so red must show here, which proves that the far box was
        // drawn at all.
        EXPECT_TRUE(ColorNear(img.GetPixel(16, 7), Color::Red())) << "near first: " << nearFirst;
    }
}

// A one-sided quad facing -Z (towards the camera) under a transform, and whether it must show.
struct FacingCase
{
    const char* name;
    Vector3 euler;
    Vector3 scale;
    bool visible;
};
void PrintTo(const FacingCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class FacingTest : public render_test::GlRenderFixture, public ::testing::WithParamInterface<FacingCase>
{
};

// Mirroring along X or Y reverses the winding on screen but leaves the quad facing the camera, so
// culling has to allow for the sign of the scale. Mirroring along Z turns the face itself away. In
// the last case the half turn hides the quad and the X mirror does not bring it back.
const FacingCase k_FacingCases[] = {
    {"FacingTheCamera", {0, 0, 0}, {1, 1, 1}, true},
    {"TurnedAway", {0, 180, 0}, {1, 1, 1}, false},
    {"MirroredSideways", {0, 0, 0}, {-1, 1, 1}, true},
    {"MirroredUpsideDown", {0, 0, 0}, {1, -1, 1}, true},
    {"MirroredThroughItsPlane", {0, 0, 0}, {1, 1, -1}, false},
    {"TurnedAwayAndMirrored", {0, 180, 0}, {-1, 1, 1}, false},
};

TEST_P(FacingTest, BackFacesAreCulledAlsoUnderMirroring)
{
    AddCamera();
    MeshRenderer& quad =
        AddShape("Quad", PrimitiveType::Quad, {}, {2, 2, 1}, &MakeMaterial(Color::White(), true));
    quad.GetTransform().SetEulerAngles(GetParam().euler);
    quad.GetTransform().SetLocalScale(GetParam().scale);
    const Color c = Render(32, 32).GetPixel(16, 16);
    // The quad is unlit white on black, so the centre pixel tells directly whether it was drawn.
    EXPECT_TRUE(ColorNear(c, GetParam().visible ? Color::White() : Color::Black()));
}

INSTANTIATE_TEST_SUITE_P(Cases, FacingTest, ::testing::ValuesIn(k_FacingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A white floor seen from above under one light: the pixel is ambient + light x cos(angle).
struct LightingCase
{
    const char* name;
    Vector3 lightEuler;
    float intensity;
    float expected;
};
void PrintTo(const LightingCase& c, std::ostream* os)
{
    *os << c.name;
}

class LightingTest : public render_test::GlRenderFixture, public ::testing::WithParamInterface<LightingCase>
{
};

// A pitch of 90 points the light straight down. At 30 it meets the floor 60 degrees off the
// normal, and cos 60 = 0.5 gives 0.3 + 0.2 = 0.5. From below the cosine is negative and counts as
// zero. All sums stay under 1, so clamping cannot hide an error.
const LightingCase k_LightingCases[] = {
    {"StraightDown", {90, 0, 0}, 0.4f, 0.3f + 0.4f},
    {"Slanted60", {30, 0, 0}, 0.4f, 0.3f + 0.4f * 0.5f},
    {"FromBelowOnlyAmbient", {-90, 0, 0}, 0.4f, 0.3f},
    {"NoLight", {90, 0, 0}, 0, 0.3f},
};

TEST_P(LightingTest, FloorBrightnessFollowsTheLight)
{
    AddCamera({0, 5, 0}, {90, 0, 0});
    AddShape("Floor", PrimitiveType::Plane, {}, {20, 1, 20}, &MakeMaterial(Color::White()));
    SceneObject* sun = SceneObject::Create("Sun");
    sun->GetTransform().SetEulerAngles(GetParam().lightEuler);
    Light& light = sun->AddComponent<Light>();
    light.SetColor(Color::White());
    light.SetIntensity(GetParam().intensity);
    AmbientLight& ambient = sun->AddComponent<AmbientLight>();
    // The floor faces up and must take the sky colour alone; the ground colour differs so that any
    // share of it would darken the pixel.
    ambient.SetSkyColor({0.3f, 0.3f, 0.3f, 1});
    ambient.SetGroundColor({0.1f, 0.1f, 0.1f, 1});
    const float e = GetParam().expected;
    // The tolerance is half the default, but still more than two steps of an 8-bit channel (1/255
    // is about 0.004).
    EXPECT_TRUE(ColorNear(Render(16, 16).GetPixel(8, 8), {e, e, e, 1}, 0.01f));
}

INSTANTIATE_TEST_SUITE_P(Cases, LightingTest, ::testing::ValuesIn(k_LightingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OffscreenRenderTest, EachMeshIsOneInstancedDrawWithEveryObjectsOwnColour)
{
    std::string error;
    OffscreenContext* ctx = OffscreenContext::Shared(error);
    ASSERT_NE(ctx, nullptr) << error;
    // The context must be current before the backend and the target are set up, because OpenGL
    // calls act on the current context.
    ASSERT_TRUE(ctx->MakeCurrent());
    GlRenderBackend backend;
    ASSERT_TRUE(backend.Initialize(error)) << error;
    OffscreenTarget target;
    ASSERT_TRUE(target.Create(80, 80, 1, error)) << error;

    // A 4 x 4 grid, boxes and spheres alternating, each with its own colour: instance data must
    // line up with its draw however the draws are grouped.
    AddCamera({0, 0, -10});
    Material& unlit = MakeMaterial(Color::White(), true);
    std::vector<std::pair<Vector2, Color>> expected;
    for (int i = 0; i < 16; ++i)
    {
        // As a row has four cells, i % 2 equals col % 2: whole columns share a shape, and
        // consecutive objects always differ in mesh.
        const int col = i % 4, row = i / 4;
        const Color c{0.25f * col + 0.1f, 0.25f * row + 0.1f, i % 2 ? 1.0f : 0.0f, 1};
        const PrimitiveType type = i % 2 ? PrimitiveType::Sphere : PrimitiveType::Box;
        MeshRenderer& r =
            AddShape("Cell", type, {(col - 1.5f) * 1.5f, (row - 1.5f) * 1.5f, 0}, {1, 1, 1}, &unlit);
        r.SetColorOverride(0, "_BaseColor", c);
        expected.push_back({{static_cast<float>(col), static_cast<float>(row)}, c});
    }
    RenderFrame frame;
    // The frame is built for the same 80 x 80 as the target, which the pixel positions computed
    // below rely on.
    RenderWorld::Current().BuildFrame(frame, 80, 80);
    target.Bind();
    backend.Render(frame);
    target.Unbind();
    // Sixteen objects use two meshes and one material, so the colour overrides must travel as
    // instance data and not split the draws.
    EXPECT_EQ(backend.LastDrawCalls(), 2);
    Image img;
    ASSERT_TRUE(target.ReadPixels(img, error)) << error;
    for (const auto& [cell, c] : expected)
    {
        // World spacing 1.5 at distance 10 with a 60 degree view: about 10.4 pixels per unit.
        const float perUnit = 40 / (10 * 0.57735f);
        // Column 0 lands at 40 - 2.25 * 6.93 = 24.4, so x is 24. The y line subtracts instead,
        // because world Y points up and image rows go down: row 0 lands at 55.
        const int x = static_cast<int>(40 + (cell.x - 1.5f) * 1.5f * perUnit);
        const int y = static_cast<int>(40 - (cell.y - 1.5f) * 1.5f * perUnit);
        EXPECT_TRUE(ColorNear(img.GetPixel(x, y), c)) << "cell " << cell.x << ", " << cell.y;
    }
    // OpenGL objects can only be deleted while their context is current, as it still is here.
    target.Release();
    backend.Release();
}

TEST_F(OffscreenRenderTest, BlendedSurfacesShowWhatIsBehind)
{
    AddCamera();
    AddShape("Back", PrimitiveType::Box, {0, 0, 2}, {3, 3, 1}, &MakeMaterial({0, 0, 1, 1}, true));
    AddShape("Glass", PrimitiveType::Quad, {0, 0, 0}, {1, 1, 1}, &MakeMaterial({1, 0, 0, 0.5f}, true));
    // Half of the red glass plus half of the blue behind it: 0.5 * (1, 0, 0) + 0.5 * (0, 0, 1).
    EXPECT_TRUE(ColorNear(Render(32, 32).GetPixel(16, 16), {0.5f, 0, 0.5f, 1}));
}

TEST_F(OffscreenRenderTest, LinesAndOverlayAreDrawn)
{
    AddCamera({0, 0, -5}, {}, Color::Black());
    auto& line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
    line.SetPositions({{-3, 0, 0}, {3, 0, 0}});
    line.SetStartWidth(0.5f);
    line.SetEndWidth(0.5f);
    line.SetStartColor(Color::Yellow());
    line.SetEndColor(Color::Yellow());
    RenderWorld::Current().AddOverlayCallback(
        [](OverlayBatch& o)
        {
            o.DrawRect({10, 10}, {10, 10}, Color::Green());
            o.DrawText("Hi", {48, 100}, 24, Color::White(), {0.5f, 0.5f});
        });
    const Image img = Render(96, 128);
    // At distance 5 the 128 rows cover about 5.8 units, so the 0.5 wide line is about 11 pixels
    // thick around row 64. Its ends lie outside the picture.
    EXPECT_TRUE(ColorNear(img.GetPixel(20, 64), Color::Yellow())) << "the line across the middle";
    // Overlay pixels count from the bottom-left; image rows from the top.
    EXPECT_TRUE(ColorNear(img.GetPixel(15, 127 - 15), Color::Green()));
    // The rectangle spans 10 to 20 in overlay pixels, so 15 is inside and 25 is just past its
    // right edge.
    EXPECT_TRUE(ColorNear(img.GetPixel(25, 127 - 15), Color::Black()));
    int lit = 0, stray = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
        {
            const Color c = img.GetPixel(x, y);
            if (c.b < 0.5f) continue; // only text is white
            // The text is centred on (48, 100), and the box allows 24 pixels each way. Overlay
            // heights 76 to 124 become rows 51 down to 3 through 127 - y.
            const bool inTextBox = x > 24 && x < 72 && y > 127 - 124 && y < 127 - 76;
            (inTextBox ? lit : stray)++;
        }
    EXPECT_GT(lit, 20) << "the text shows";
    EXPECT_EQ(stray, 0) << "and only near where it was put";
}

TEST_F(OffscreenRenderTest, TexturedQuadsShowThePictureTheRightWayUp)
{
    // A 2 x 2 picture, rows from the top: red green / blue white.
    Image picture(2, 2);
    picture.SetPixel(0, 0, Color::Red());
    picture.SetPixel(1, 0, Color::Green());
    picture.SetPixel(0, 1, {0, 0, 1, 1});
    picture.SetPixel(1, 1, Color::White());
    Texture texture(std::move(picture));
    // The callback holds the texture by reference and runs in both renders below, so the texture
    // must stay alive until the last one. No camera is added: the overlay has to appear without
    // one.
    RenderWorld::Current().AddOverlayCallback(
        [&](OverlayBatch& o) {
            o.DrawImage({0, 0}, {32, 32}, texture, Color::White());
        });
    const Image img = Render(32, 32);
    // Linear filtering blends near the middle; the quadrant centres hold the texels.
    EXPECT_TRUE(ColorNear(img.GetPixel(2, 2), Color::Red()));
    EXPECT_TRUE(ColorNear(img.GetPixel(29, 2), Color::Green()));
    EXPECT_TRUE(ColorNear(img.GetPixel(2, 29), {0, 0, 1, 1}));
    EXPECT_TRUE(ColorNear(img.GetPixel(29, 29), Color::White()));

    // A new picture in the same texture is uploaded again.
    texture.SetImage(Image(1, 1, Color::Yellow()));
    EXPECT_TRUE(ColorNear(Render(32, 32).GetPixel(16, 16), Color::Yellow()));
}

TEST_F(OffscreenRenderTest, PngFilesHoldTheRenderedPicture)
{
    AddCamera({0, 1, -5}, {10, 0, 0}, {0.5f, 0.7f, 0.9f, 1});
    AddShape("Box", PrimitiveType::Box, {}, {1, 1, 1}, &MakeMaterial(Color::Red()));
    AddShape("Figure", PrimitiveType::Humanoid, {1.5f, -0.5f, 0}, {1.5f, 1.5f, 1.5f}, nullptr);
    const auto dir = std::filesystem::temp_directory_path() / ("metro-png-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shot.png").string();
    std::string error;
    ASSERT_TRUE(RenderSceneToPng(path, 40, 30, error)) << error;

    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    // 33 bytes are the 8-byte signature and the whole IHDR chunk: 4 length, 4 type, 13 data and 4
    // checksum. The check also guards the fixed offsets read below.
    ASSERT_GT(bytes.size(), 33u);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin()));
    // PNG stores numbers with the highest byte first. The first byte is widened to unsigned
    // because shifting a large value by 24 could overflow an int.
    const auto be32 = [&](std::size_t at) {
        return (std::uint32_t{bytes[at]} << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) |
               bytes[at + 3];
    };
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    EXPECT_EQ(be32(16), 40u);
    EXPECT_EQ(be32(20), 30u);

    Image fromFile;
    ASSERT_TRUE(Image::ReadFile(path, fromFile, error)) << error;
    const Image direct = Render(40, 30);
    // Exact equality is possible because PNG is lossless and the same scene is rendered again at
    // the same size.
    EXPECT_EQ(fromFile.Pixels(), direct.Pixels()) << "rows must not come out upside down";
    EXPECT_TRUE(ColorNear(fromFile.GetPixel(0, 0), {0.5f, 0.7f, 0.9f, 1}));
    std::filesystem::remove_all(dir);
}

TEST_F(OffscreenRenderTest, BadRequestsFailWithAReason)
{
    AddCamera();
    std::string error;
    EXPECT_FALSE(RenderSceneToPng("/tmp/never.png", 0, 10, error));
    EXPECT_NE(error.find("size"), std::string::npos) << error;
    // Cleared so that the second check cannot pass on text left by the first failure.
    error.clear();
    EXPECT_FALSE(RenderSceneToPng("/nonexistent-dir/shot.png", 8, 8, error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
}

TEST_F(OffscreenRenderTest, RenderingTwiceGivesTheSameBytes)
{
    AddCamera({0, 2, -6}, {15, 10, 0}, {0.5f, 0.7f, 0.9f, 1});
    AddShape("Ball", PrimitiveType::Sphere, {}, {2, 2, 2}, &MakeMaterial({1, 0.8f, 0.2f, 1}));
    AddShape("Figure", PrimitiveType::Humanoid, {-1.5f, -1, 0}, {2, 2, 2}, nullptr);
    // Compares whole pictures exactly, without ColorNear's tolerance, so state carried from one
    // render into the next would show.
    EXPECT_EQ(Render(64, 64).Pixels(), Render(64, 64).Pixels());
}

} // namespace
