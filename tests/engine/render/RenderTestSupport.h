#pragma once
// A runtime with helpers to place a camera and simple objects, and to render them offscreen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"

namespace render_test
{

class RenderFixture : public ::testing::Test
{
protected:
    RenderFixture()
    {
        engine::Screen::SetSize(engine::Screen::k_DefaultWidth, engine::Screen::k_DefaultHeight);
    }

    // A main camera at `position` looking along +Z (turned by `euler` degrees) over `background`.
    engine::Camera& AddCamera(const engine::Vector3& position = {0, 0, -5}, const engine::Vector3& euler = {},
                              const engine::Color& background = engine::Color::Black())
    {
        engine::SceneObject* o = engine::SceneObject::Create("Camera");
        o->SetTag("MainCamera");
        o->GetTransform().SetPosition(position);
        o->GetTransform().SetEulerAngles(euler);
        engine::Camera& c = o->AddComponent<engine::Camera>();
        c.SetBackgroundColor(background);
        return c;
    }

    // A material owned by the fixture.
    engine::Material& MakeMaterial(const engine::Color& base, bool unlit = false)
    {
        materials.push_back(std::make_unique<engine::Material>(base, unlit));
        return *materials.back();
    }

    // An object with a generated mesh drawn with `material`.
    engine::MeshRenderer& AddShape(const std::string& name, engine::PrimitiveType type,
                                   const engine::Vector3& position, const engine::Vector3& size,
                                   engine::Material* material)
    {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->GetTransform().SetPosition(position);
        auto& filter = o->AddComponent<engine::MeshFilter>();
        filter.SetPrimitive(type);
        filter.SetSize(size);
        auto& renderer = o->AddComponent<engine::MeshRenderer>();
        if (material) renderer.SetSharedMaterial(material);
        return renderer;
    }

    engine::Runtime rt;
    std::vector<std::unique_ptr<engine::Material>> materials;
};

// Skips the test when this machine cannot render offscreen, saying why.
class GlRenderFixture : public RenderFixture
{
protected:
    void SetUp() override
    {
        std::string why;
        if (!engine::OffscreenRenderingAvailable(why)) GTEST_SKIP() << "no offscreen OpenGL here: " << why;
    }

    engine::Image Render(int width, int height)
    {
        engine::Image image;
        std::string error;
        EXPECT_TRUE(engine::RenderSceneToImage(width, height, image, error)) << error;
        return image;
    }
};

// Colours within `tolerance` per channel (8-bit rounding and lighting leave small differences).
inline ::testing::AssertionResult ColorNear(const engine::Color& actual, const engine::Color& expected,
                                            float tolerance = 0.02f)
{
    const float d[3] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b};
    for (float v : d)
        if (v > tolerance || v < -tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
                   << expected.r << ", " << expected.g << ", " << expected.b << ")";
    return ::testing::AssertionSuccess();
}

} // namespace render_test
