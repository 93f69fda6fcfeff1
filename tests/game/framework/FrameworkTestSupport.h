#pragma once
// Shared pieces of the framework tests: a runtime with a recording audio backend and a scratch
// progress store, and an object template made in code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/KeyValueStore.h"

namespace framework_test
{

namespace fs = std::filesystem;

// Instantiates an object named `name`; `decorate` may add components to each new instance.
class CodeTemplate final : public engine::ObjectTemplate
{
public:
    explicit CodeTemplate(std::string name, std::function<void(engine::SceneObject&)> decorate = {})
        : m_objectName(std::move(name)), m_decorate(std::move(decorate))
    {
    }
    engine::SceneObject* InstantiateInto(engine::Scene& scene, engine::Transform* parent) const override
    {
        ++instantiated;
        engine::SceneObject* o = scene.CreateObject(m_objectName, parent);
        if (m_decorate) m_decorate(*o);
        return o;
    }
    mutable int instantiated = 0;

private:
    std::string m_objectName;
    std::function<void(engine::SceneObject&)> m_decorate;
};

// A prefs file in its own temp folder, made current for the test.
class ScratchStore
{
public:
    ScratchStore()
    {
        static int counter = 0;
        m_dir = fs::temp_directory_path() /
                ("mf-fw-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        store = std::make_unique<engine::KeyValueStore>(Path());
        engine::KeyValueStore::SetCurrent(store.get());
    }
    ~ScratchStore()
    {
        engine::KeyValueStore::SetCurrent(nullptr);
        store.reset();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path Path() const { return m_dir / "prefs.sqlite"; }
    // Closes the file and opens it again, as a restart of the game would.
    void Reopen()
    {
        engine::KeyValueStore::SetCurrent(nullptr);
        store.reset();
        store = std::make_unique<engine::KeyValueStore>(Path());
        engine::KeyValueStore::SetCurrent(store.get());
    }

    std::unique_ptr<engine::KeyValueStore> store;

private:
    fs::path m_dir;
};

class FrameworkFixture : public ::testing::Test
{
protected:
    FrameworkFixture() { engine::AudioBackend::SetCurrent(&audio); }
    ~FrameworkFixture() override
    {
        engine::AudioListener::SetVolume(1);
        engine::AudioBackend::SetCurrent(nullptr);
    }
    engine::Scene& ActiveScene() { return rt.Scenes().GetActiveScene(); }
    void Frames(int n, float dt = 1.0f / 60)
    {
        for (int i = 0; i < n; ++i)
            rt.Step(dt);
    }

    ScratchStore prefs;
    engine::NullAudioBackend audio;
    engine::Runtime rt;
};

} // namespace framework_test
