/*
 * Gives UI tests a small running engine and helpers that build views and widgets in code, with no
 * scene data. A test or derived fixture adds its views, puts the widgets into their fields, calls
 * MakeManager once all of them exist, and then drives the result with Click and Frames. The
 * helpers return references to components that live on scene objects, so tests keep plain pointers
 * and delete nothing.
 */
#pragma once
// A runtime with a scratch store and views made in code under one screen canvas.
#include <gtest/gtest.h>

#include <string>

#include "GameTestSupport.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "game/ui/HyperCasualButton.h"
#include "game/ui/UIManager.h"

namespace uitest
{

class UiFixture : public ::testing::Test
{
protected:
    UiFixture()
    {
        gametest::InstallTypes();
        engine::AudioBackend::SetCurrent(&audio);
        canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();
        views = engine::SceneObject::Create("Views", &canvas->GetTransform());
        // MakeManager hands this component to the manager as its root, so it must exist before
        // then.
        views->AddComponent<engine::RectTransform>();
    }
    ~UiFixture() override { engine::AudioBackend::SetCurrent(nullptr); }

    // A view of kind T under the views root (active, as scene data usually leaves it).
    template <class T> T& AddView(const std::string& name, engine::Transform* parent = nullptr)
    {
        // Without a parent the view goes under the views root, which is the object the manager is
        // given.
        engine::SceneObject* o = engine::SceneObject::Create(name, parent ? parent : &views->GetTransform());
        o->AddComponent<engine::RectTransform>();
        return o->AddComponent<T>();
    }
    // A button wrapped by a HyperCasualButton, under `parent`.
    game::HyperCasualButton& AddButton(const std::string& name, engine::Transform& parent)
    {
        // Built inactive so the wrapper's enable step finds its button, as after a scene load.
        engine::SceneObject* o = engine::SceneObject::Create(name, &parent);
        o->SetActive(false);
        o->AddComponent<engine::RectTransform>();
        o->AddComponent<engine::UiImage>();
        auto& button = o->AddComponent<engine::Button>();
        auto& wrapper = o->AddComponent<game::HyperCasualButton>();
        wrapper.m_Button.Reset(&button);
        o->SetActive(true);
        return wrapper;
    }
    // Built active, unlike a button: a toggle has no wrapper whose reference must be set before it
    // is enabled.
    engine::Toggle& AddToggle(const std::string& name, engine::Transform& parent)
    {
        engine::SceneObject* o = engine::SceneObject::Create(name, &parent);
        o->AddComponent<engine::RectTransform>();
        o->AddComponent<engine::UiImage>();
        return o->AddComponent<engine::Toggle>();
    }
    engine::TextLabel& AddLabel(const std::string& name, engine::Transform& parent)
    {
        engine::SceneObject* o = engine::SceneObject::Create(name, &parent);
        o->AddComponent<engine::RectTransform>();
        return o->AddComponent<engine::TextLabel>();
    }
    engine::UiImage& AddImage(const std::string& name, engine::Transform& parent)
    {
        engine::SceneObject* o = engine::SceneObject::Create(name, &parent);
        o->AddComponent<engine::RectTransform>();
        return o->AddComponent<engine::UiImage>();
    }
    // The scene's view manager over everything added so far.
    game::UIManager& MakeManager()
    {
        // Placed beside the views root and not under it, so the manager is not part of the tree it
        // manages.
        engine::SceneObject* o = engine::SceneObject::Create("UI Manager", &canvas->GetTransform());
        // Held inactive until m_Root is set, so its start-up code finds the root. Views added
        // after this call are not covered by it.
        o->SetActive(false);
        auto& m = o->AddComponent<game::UIManager>();
        m.m_Root.Reset(views->GetComponent<engine::RectTransform>());
        o->SetActive(true);
        return m;
    }
    // Goes straight to the wrapped button, so layout, overlap and pointer position play no part in
    // a click.
    static void Click(game::HyperCasualButton& b) { b.m_Button->Click(); }
    // Steps the runtime n times with a fixed dt, so tests count time in frames: 30 frames are half
    // a second by default, whatever the speed of the machine.
    void Frames(int n, float dt = 1.0f / 60)
    {
        for (int i = 0; i < n; ++i)
            rt.Step(dt);
    }

    // The store and the audio backend come before `rt`, so they are ready when it is built and
    // still there while it is torn down.
    gametest::ScratchPrefs prefs{"ui"};
    engine::NullAudioBackend audio;
    engine::Runtime rt;
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* views = nullptr;
};

} // namespace uitest
