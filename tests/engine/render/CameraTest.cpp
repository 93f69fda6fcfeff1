/*
 * Pins down how a camera maps between pixels, world points and rays, which camera counts as the
 * main one, and how its fields load from scene data. The parameterised tests repeat the mapping
 * checks under several poses, one of them orthographic, while the others set up cameras for a
 * single rule. The screen size is static state that the fixture sets to 540 by 960 before a test
 * body runs, so the bare 270 and 480 in the expectations are the screen centre. Cameras live in
 * the active scene of the fixture's own Runtime.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneFile.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace
{

using namespace engine;

struct Pose
{
    const char* name;
    Vector3 position;
    Vector3 euler;
    bool orthographic;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Pose& p, std::ostream* os)
{
    *os << p.name;
}

const Pose k_Poses[] = {
    {"Identity", {0, 0, 0}, {0, 0, 0}, false},
    {"StationView", {0, 14, 14}, {40, 0, 0}, false},
    {"Turned", {3, -2, 7}, {-15, 120, 30}, false},
    {"OrthoTilted", {1, 5, -3}, {60, 20, 0}, true},
};

class CameraTest : public ::testing::Test
{
protected:
    // The size outlives the test because it is static, so the destructor puts the default back for
    // whatever test runs next in the process.
    CameraTest() { Screen::SetSize(540, 960); }
    ~CameraTest() override { Screen::SetSize(Screen::k_DefaultWidth, Screen::k_DefaultHeight); }

    // The tag defaults to the one Camera::Main looks for; pass another to make a camera it must
    // pass over.
    Camera& MakeCamera(const Pose& p, const char* tag = "MainCamera")
    {
        SceneObject* o = rt.Scenes().GetActiveScene().CreateObject(p.name);
        o->SetTag(tag);
        o->GetTransform().SetPosition(p.position);
        o->GetTransform().SetEulerAngles(p.euler);
        Camera& c = o->AddComponent<Camera>();
        c.SetOrthographic(p.orthographic);
        return c;
    }
    static void ExpectNear(const Vector3& a, const Vector3& b, float tol, const std::string& what)
    {
        EXPECT_NEAR(a.x, b.x, tol) << what;
        EXPECT_NEAR(a.y, b.y, tol) << what;
        EXPECT_NEAR(a.z, b.z, tol) << what;
    }

    // GoogleTest builds a new fixture for each test, so cameras made in one test do not turn up in
    // the next one's Camera::Main.
    Runtime rt;
};

class CameraPoseTest : public CameraTest, public ::testing::WithParamInterface<Pose>
{
};

TEST_P(CameraPoseTest, CentreRayIsTheForwardAxis)
{
    Camera& cam = MakeCamera(GetParam());
    const Transform& t = cam.GetTransform();
    const Ray r = cam.ScreenPointToRay(Vector2{270, 480});
    ExpectNear(r.direction, t.Forward(), 1e-5f, "direction");
    // The ray starts on the near plane, not at the camera's own position.
    ExpectNear(r.origin, t.Position() + t.Forward() * cam.NearClipPlane(), 1e-4f, "origin");
}

TEST_P(CameraPoseTest, ScreenAndWorldPointsRoundTrip)
{
    Camera& cam = MakeCamera(GetParam());
    // x and y are pixels and z is the distance in front of the camera in world units. The corners
    // (0, 0) and (540, 960) are included, as are a very near and a very far depth.
    const Vector3 screens[] = {
        {0, 0, 1}, {540, 960, 50}, {100, 800, 12.5f}, {400, 37, 0.5f}, {270, 480, 999}};
    for (const Vector3& s : screens)
    {
        const Vector3 world = cam.ScreenToWorldPoint(s);
        const std::string what = "pixel " + std::to_string(s.x) + "," + std::to_string(s.y);
        // The tolerance grows with depth because float error does: at depth 999 it is about 2, at
        // 0.5 it stays at 0.002.
        ExpectNear(cam.WorldToScreenPoint(world), s, 2e-3f * std::max(1.0f, s.z), what);
        // The ray through the pixel meets that world point.
        const Ray r = cam.ScreenPointToRay(Vector2{s.x, s.y});
        // The direction has unit length, so the dot product is the distance along the ray to the
        // point nearest to the world point. The two coincide only if the ray really passes through
        // it.
        const float along = Vector3::Dot(world - r.origin, r.direction);
        ExpectNear(r.GetPoint(along), world, 1e-3f * std::max(1.0f, s.z), what + " on ray");
    }
}

TEST_P(CameraPoseTest, MatricesAgreeWithWorldToScreenPoint)
{
    // The renderer draws with ViewMatrix and ProjectionMatrix; picking uses WorldToScreenPoint.
    Camera& cam = MakeCamera(GetParam());
    // Points are multiplied on the right, so the view matrix applies first and the projection
    // second.
    const Matrix4x4 viewProj = cam.ProjectionMatrix() * cam.ViewMatrix();
    for (const Vector3& s : {Vector3{10, 10, 3}, Vector3{500, 900, 80}, Vector3{270, 100, 20}})
    {
        const Vector3 world = cam.ScreenToWorldPoint(s);
        const Vector3 ndc = viewProj.MultiplyPoint(world);
        // Maps -1..1 to 0..size: an x of 0 lands on pixel 270. y is not flipped, so pixel rows
        // count upwards from the bottom of the screen.
        EXPECT_NEAR((ndc.x + 1) * 0.5f * 540, s.x, 0.05f);
        EXPECT_NEAR((ndc.y + 1) * 0.5f * 960, s.y, 0.05f);
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
        EXPECT_LT(cam.ViewMatrix().MultiplyPoint3x4(world).z, 0.0f); // in front: -Z in view space
    }
}

// The pose name becomes part of the test name, so names in the table must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Poses, CameraPoseTest, ::testing::ValuesIn(k_Poses),
                         [](const ::testing::TestParamInfo<Pose>& info)
                         { return std::string(info.param.name); });

TEST_F(CameraTest, RightIsRightAndUpIsUp)
{
    Camera& cam = MakeCamera(k_Poses[0]);
    const Vector3 right = cam.WorldToScreenPoint({1, 0, 5});
    const Vector3 up = cam.WorldToScreenPoint({0, 1, 5});
    EXPECT_GT(right.x, 270);
    EXPECT_NEAR(right.y, 480, 1e-3f);
    EXPECT_GT(up.y, 480);
    EXPECT_NEAR(up.x, 270, 1e-3f);
    EXPECT_FLOAT_EQ(right.z, 5);
}

TEST_F(CameraTest, FieldOfViewAndOrthographicSizeSpanTheScreenHeight)
{
    struct Case
    {
        bool orthographic;
        float fovOrSize;
        float depth;
    };
    for (const Case& c : {Case{false, 60, 10}, Case{false, 30, 4}, Case{true, 5, 10}, Case{true, 2.5f, 3}})
    {
        Camera& cam = MakeCamera(k_Poses[0]);
        cam.SetOrthographic(c.orthographic);
        if (c.orthographic)
            cam.SetOrthographicSize(c.fovOrSize);
        else
            cam.SetFieldOfView(c.fovOrSize);
        // In perspective the visible half height grows with depth: 60 degrees at depth 10 gives 10
        // * tan(30°), about 5.77. In orthographic mode it is the size itself at whatever depth.
        // Half the width is that height times 540/960.
        const float halfHeight =
            c.orthographic ? c.fovOrSize : c.depth * std::tan(c.fovOrSize * 0.5f * Mathf::Deg2Rad);
        const Vector3 top = cam.WorldToScreenPoint({0, halfHeight, c.depth});
        EXPECT_NEAR(top.y, 960, 1e-2f) << c.fovOrSize;
        const Vector3 side = cam.WorldToScreenPoint({halfHeight * 540.0f / 960.0f, 0, c.depth});
        EXPECT_NEAR(side.x, 540, 1e-2f) << c.fovOrSize;
    }
}

TEST_F(CameraTest, ScreenSizeChangesThePixelMapping)
{
    Camera& cam = MakeCamera(k_Poses[1]);
    // The world point is taken at the old screen centre, so after both sides double it must land
    // on the new centre, (540, 960), at the same depth.
    const Vector3 world = cam.ScreenToWorldPoint({270, 480, 20});
    Screen::SetSize(1080, 1920);
    ExpectNear(cam.WorldToScreenPoint(world), {540, 960, 20}, 1e-2f, "centre");
    EXPECT_EQ(Screen::Width(), 1080);
    // Sizes below 1 are raised to 1, which keeps the aspect ratio free of a division by zero.
    Screen::SetSize(0, -5);
    EXPECT_EQ(Screen::Width(), 1);
    EXPECT_EQ(Screen::Height(), 1);
}

TEST_F(CameraTest, MainIsTheFirstActiveEnabledCameraTaggedMainCamera)
{
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& untagged = MakeCamera(k_Poses[0], "Untagged");
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera(k_Poses[1]);
    Camera& second = MakeCamera(k_Poses[2]);
    EXPECT_EQ(Camera::Main(), &first);
    // Disabling takes a camera out of the order, and enabling it again puts it at the back, so the
    // second camera keeps the lead. An inactive object drops its camera just as a disabled
    // component does.
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    first.SetEnabled(true); // re-enabled: now behind the second
    EXPECT_EQ(Camera::Main(), &second);
    second.GetObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &first);
    SceneObject::Destroy(&first.GetObject());
    // Destruction is deferred, so the flush completes it before the lookup. The reference `first`
    // must not be used after this.
    rt.FlushDestroyed();
    EXPECT_EQ(Camera::Main(), nullptr);
    // A new tag takes effect on the next lookup, without the camera being enabled again.
    untagged.GetObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &untagged);
}

TEST_F(CameraTest, AHigherDepthTakesOverWhileEnabled)
{
    Camera& station = MakeCamera(k_Poses[0]);
    Camera& map = MakeCamera(k_Poses[1]);
    map.SetEnabled(false);
    map.SetDepth(1);
    EXPECT_EQ(Camera::Main(), &station);
    map.SetEnabled(true);
    // Depth outranks order: the map camera was enabled last, yet its depth of 1 beats the
    // station's.
    EXPECT_EQ(Camera::Main(), &map);
    map.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &station);
}

TEST_F(CameraTest, SceneDataSetsEveryField)
{
    Registry registry;
    // The loader resolves the "Camera" type and its field names through the registry, so
    // registration has to come before the load.
    Camera::Register(registry);
    EXPECT_TRUE(registry.Problems().empty());
    // The process id keeps test processes that run at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("camera-types-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the loader opens it.
    std::ofstream(dir / "scenes" / "C.json")
        << R"({"objects": [{"name": "cam", "tag": "MainCamera", "components": [
        {"type": "Camera", "fields": {"fieldOfView": 45, "nearClipPlane": 0.5, "farClipPlane": 300,
            "orthographic": true, "orthographicSize": 7, "backgroundColor": "#336699"}}]}]})";
    AssetDatabase assets(registry);
    assets.SetContentRoot(dir.string());
    std::vector<std::string> errors;
    const bool ok = SceneFile::Load("scenes/C.json", rt.Scenes().GetActiveScene(), assets, errors);
    // Removed before the assertion, because a failing ASSERT leaves the test at once and the
    // directory would stay behind.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(ok) << (errors.empty() ? "" : errors.front());
    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->FieldOfView(), 45.0f);
    EXPECT_EQ(cam->NearClipPlane(), 0.5f);
    EXPECT_EQ(cam->FarClipPlane(), 300.0f);
    EXPECT_TRUE(cam->Orthographic());
    EXPECT_EQ(cam->OrthographicSize(), 7.0f);
    // The blue part of #336699 is 0x99 = 153, and 153 / 255 = 0.6.
    EXPECT_NEAR(cam->BackgroundColor().b, 0x99 / 255.0f, 1e-6f);
}

} // namespace
