#pragma once
// A runtime with the input, UI and render modules, a screen of a chosen size and helpers that build
// canvases, rectangles, images and controls, and drive the pointer frame by frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputModule.h"
#include "engine/input/Pointer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiModule.h"

namespace ui_test
{

using namespace engine;

constexpr float k_Dt = 1.0f / 60.0f;

/// Where a rectangle sits in its parent.
struct Placement
{
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0, 0};
    Vector2 size{100, 100};
};

/// A point-anchored placement at `anchor` (fractions of the parent).
inline Placement At(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f})
{
    return {anchor, anchor, pivot, position, size};
}

/// Stretched over the parent, inset by `inset` canvas units on every side.
inline Placement Fill(float inset = 0)
{
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset}};
}

class UiFixture : public ::testing::Test
{
protected:
    UiFixture()
    {
        Screen::SetSize(1080, 1920);
        rt.Module<InputModule>();
        rt.Module<UiModule>();
        rt.Module<RenderWorld>();
    }
    ~UiFixture() override { Screen::SetSize(Screen::k_DefaultWidth, Screen::k_DefaultHeight); }

    UiModule& Ui() { return UiModule::Current(); }
    InputModule& Input() { return InputModule::Current(); }

    /// A screen canvas (with a RectTransform, as scene data gives one).
    Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0)
    {
        SceneObject* o = SceneObject::Create(name);
        o->AddComponent<RectTransform>();
        Canvas& c = o->AddComponent<Canvas>();
        c.SetSortingOrder(sortingOrder);
        return c;
    }

    /// An object with a RectTransform placed in `parent`.
    RectTransform& AddRect(const std::string& name, Component& parent, const Placement& p)
    {
        SceneObject* o = SceneObject::Create(name, &parent.GetTransform());
        auto& r = o->AddComponent<RectTransform>();
        r.SetAnchorMin(p.anchorMin);
        r.SetAnchorMax(p.anchorMax);
        r.SetPivot(p.pivot);
        r.SetAnchoredPosition(p.position);
        r.SetSizeDelta(p.size);
        return r;
    }

    /// A plain image of `color` in `parent`.
    UiImage& AddImage(const std::string& name, Component& parent, const Placement& p,
                      const Color& color = Color::White())
    {
        auto& img = AddRect(name, parent, p).GetObject().AddComponent<UiImage>();
        img.SetColor(color);
        return img;
    }

    /// A button with an image as its target graphic.
    Button& AddButton(const std::string& name, Component& parent, const Placement& p,
                      const Color& color = Color::White())
    {
        UiImage& img = AddImage(name, parent, p, color);
        auto& b = img.GetObject().AddComponent<Button>();
        b.SetTargetGraphic(&img);
        return b;
    }

    /// Queues a pointer event and runs one frame.
    void Frame(PointerEvent::Type type, Vector2 at)
    {
        Input().Inject(type, at);
        rt.Step(k_Dt);
    }
    void Frame() { rt.Step(k_Dt); }

    Runtime rt;
};

} // namespace ui_test
