#pragma once
// A runtime with physics for the station's lights and scenery, and helpers to read what they show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "GameTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace ambience_test
{

// Collects warnings for the life of the scope.
class LogLines
{
public:
    LogLines()
    {
        engine::Log::SetSink([this](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    }
    ~LogLines() { engine::Log::SetSink(nullptr); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    int Count(std::string_view part) const
    {
        int n = 0;
        for (const auto& l : lines)
            n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;
};

// The emission override on material 0, or -1 in every channel when none was written.
inline engine::Color Emission(const engine::SceneObject& o)
{
    engine::Color c{-1, -1, -1, -1};
    o.GetComponent<engine::MeshRenderer>()->GetColorOverride(0, "_EmissionColor", c);
    return c;
}

class AmbienceFixture : public ::testing::Test
{
protected:
    AmbienceFixture()
    {
        gametest::InstallTypes();
        rt.Module<engine::PhysicsWorld>();
    }

    engine::Material& MakeMaterial(const engine::Color& base)
    {
        materials.push_back(std::make_unique<engine::Material>(base));
        return *materials.back();
    }

    // A box with a renderer (and the material, when given) at `position`.
    engine::SceneObject* Box(const std::string& name, const engine::Vector3& position,
                             engine::Material* material, const engine::Vector3& size = {1, 1, 1})
    {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->GetTransform().SetPosition(position);
        auto& f = o->AddComponent<engine::MeshFilter>();
        f.SetSize(size);
        auto& r = o->AddComponent<engine::MeshRenderer>();
        if (material) r.SetSharedMaterial(material);
        return o;
    }

    void Frames(int n, float dt = 1.0f / 60)
    {
        for (int i = 0; i < n; ++i)
            rt.Step(dt);
    }

    engine::Runtime rt;
    std::vector<std::unique_ptr<engine::Material>> materials;
};

} // namespace ambience_test
