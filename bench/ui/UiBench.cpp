/*
 * Measures what a portrait-screen interface costs per frame, in time and allocations. A shared
 * scene builds two canvases, a game display and a menu lying over it, from helpers that nest: a
 * button or toggle starts from an image, and an image from a rectangle. One benchmark calls
 * layout, hit testing and draw-list building directly, while the other steps the whole runtime
 * with injected pointer events and builds a render frame. Both run some frames first, then count
 * allocations across the whole timed loop and divide by the iterations.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocCounter.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputModule.h"
#include "engine/render/OverlayBatch.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiModule.h"

using namespace engine;

namespace
{

// Creates a child of parent and pins both its anchors to the same point, so pos is an offset from
// that point and size is the element's own size.
RectTransform& Rect(const std::string& name, Component& parent, Vector2 anchor, Vector2 pos, Vector2 size)
{
    auto& r = SceneObject::Create(name, &parent.GetTransform())->AddComponent<RectTransform>();
    r.SetAnchorMin(anchor);
    r.SetAnchorMax(anchor);
    r.SetAnchoredPosition(pos);
    r.SetSizeDelta(size);
    return r;
}

UiImage& Image(const std::string& name, Component& parent, Vector2 anchor, Vector2 pos, Vector2 size,
               Sprite* s)
{
    auto& img = Rect(name, parent, anchor, pos, size).GetObject().AddComponent<UiImage>();
    img.SetSprite(s);
    return img;
}

// Rect first gives a zero-sized element at the centre; moving the anchors to opposite corners then
// stretches it over the whole parent.
TextLabel& Label(const std::string& name, Component& parent, const char* text)
{
    auto& r = Rect(name, parent, {0.5f, 0.5f}, {0, 0}, {0, 0});
    r.SetAnchorMin({0, 0});
    r.SetAnchorMax({1, 1});
    auto& l = r.GetObject().AddComponent<TextLabel>();
    l.SetText(text);
    // Keeps the text out of hit tests, so that a press on a caption reaches the button beneath it.
    l.SetRaycastTarget(false);
    return l;
}

Button& MakeButton(const std::string& name, Component& parent, Vector2 pos, Sprite* s, const char* text)
{
    UiImage& img = Image(name, parent, {0.5f, 0.5f}, pos, {500, 140}, s);
    auto& b = img.GetObject().AddComponent<Button>();
    b.SetTargetGraphic(&img);
    // The handler is empty but gives the button a listener to call when it is clicked.
    b.onClick.Add(nullptr, [] {});
    Label("Label", img, text);
    return b;
}

Toggle& MakeToggle(const std::string& name, Component& parent, Vector2 pos, Sprite* s)
{
    UiImage& back = Image(name, parent, {0.5f, 0.5f}, pos, {120, 120}, s);
    auto& t = back.GetObject().AddComponent<Toggle>();
    t.SetTargetGraphic(&back);
    // The check mark is a child of the background image and is the graphic tied to the toggle's
    // state, while the background serves as its target graphic.
    t.SetGraphic(&Image("Check", back, {0.5f, 0.5f}, {0, 0}, {80, 80}, s));
    t.SetIsOn(true);
    return t;
}

// A station HUD (bar, score, timer, passengers, pause) and a settings menu over it: about 40 elements.
struct UiScene
{
    UiScene()
    {
        // The blocker, the probe points and the frame built in the click benchmark all rely on
        // this size.
        Screen::SetSize(1080, 1920);
        rt.Module<InputModule>();
        rt.Module<UiModule>();
        rt.Module<RenderWorld>();
        sprite.SetBorder({8, 8, 8, 8});

        SceneObject* hudObject = SceneObject::Create("HUD");
        hudObject->AddComponent<RectTransform>();
        Canvas& hud = hudObject->AddComponent<Canvas>();
        UiImage& bar = Image("TopBar", hud, {0.5f, 1}, {0, -90}, {1080, 180}, &sprite);
        bar.SetImageType(ImageType::Sliced);
        Label("Score", bar, "Score 1250");
        UiImage& timer = Image("Timer", bar, {0.5f, 0.5f}, {0, -60}, {600, 30}, &sprite);
        timer.SetImageType(ImageType::Filled);
        timer.SetFillAmount(0.6f);
        // Anchors the five slots at 0.1, 0.3, 0.5, 0.7 and 0.9 of the bar's width.
        for (int i = 0; i < 5; ++i)
            Label("Stat" + std::to_string(i), Rect("Slot", bar, {0.1f + 0.2f * i, 0.2f}, {0, 0}, {150, 50}),
                  "12");
        // The offset is from the centre (540, 960), which puts this button at (980, 1820), the
        // last probe point of the frame benchmark.
        MakeButton("Pause", hud, {440, 860}, &sprite, "II");

        SceneObject* menuObject = SceneObject::Create("Settings");
        menuObject->AddComponent<RectTransform>();
        Canvas& menu = menuObject->AddComponent<Canvas>();
        menu.SetSortingOrder(1);
        // Covers the full screen in front of the HUD, and the whole menu hangs below it. With no
        // sprite it is drawn from its colour alone, half-transparent black.
        auto& blocker = Image("Blocker", menu, {0.5f, 0.5f}, {0, 0}, {1080, 1920}, nullptr);
        blocker.SetColor({0, 0, 0, 0.5f});
        UiImage& panel = Image("Panel", blocker, {0.5f, 0.5f}, {0, 0}, {900, 1300}, &sprite);
        panel.SetImageType(ImageType::Sliced);
        Label("Title", panel, "Settings\nand more");
        const char* names[] = {"Resume", "Restart", "Shop", "Menu"};
        // Centres the buttons at y offsets 300, 130, -40 and -210. A step of 170 with a height of
        // 140 leaves gaps of 30. The first one, Resume, lies at (540, 1260) on screen.
        for (int i = 0; i < 4; ++i)
            MakeButton(names[i], panel, {0, 300.0f - 170 * i}, &sprite, names[i]);
        MakeToggle("Music", panel, {-200, 480}, &sprite);
        MakeToggle("Sound", panel, {0, 480}, &sprite);
        MakeToggle("Vibrate", panel, {200, 480}, &sprite);
        UiImage& track = Image("Volume", panel, {0.5f, 0.5f}, {0, -450}, {700, 40}, &sprite);
        auto& slider = track.GetObject().AddComponent<Slider>();
        slider.SetFillRect(Image("Fill", track, {0, 0.5f}, {0, 0}, {0, 40}, &sprite).GetRectTransform());
        slider.SetHandleRect(Image("Handle", track, {0, 0.5f}, {0, 0}, {60, 60}, &sprite).GetRectTransform());
        slider.SetValue(0.7f);
    }

    Runtime rt;
    Sprite sprite;
};

// One frame of UI work: layout, hit tests at a few pixels, the draw list.
void BM_UiFrameHudAndMenu(benchmark::State& state)
{
    // Has to come before UiModule::Current(), because its constructor sets up the runtime and the
    // modules.
    UiScene scene;
    UiModule& ui = UiModule::Current();
    OverlayBatch batch;
    // These land on the panel's centre, on Resume, on the blocker outside the panel, and on the
    // spot where the blocker covers Pause.
    const Vector2 probes[] = {{540, 960}, {540, 1260}, {100, 1800}, {980, 1820}};
    // Untimed passes let the batch and the layout reach their working size before allocations are
    // counted.
    for (int i = 0; i < 10; ++i)
    {
        ui.Layout();
        batch.Clear();
        ui.BuildDrawList(batch);
    }
    state.counters["elements"] = static_cast<double>(ui.ElementCount());
    AllocationScope allocs;
    for (auto _ : state)
    {
        ui.Layout();
        for (const Vector2& p : probes)
            benchmark::DoNotOptimize(ui.HitTest(p));
        batch.Clear();
        ui.BuildDrawList(batch);
        // Uses the finished list so that the compiler cannot drop the work of building it.
        benchmark::DoNotOptimize(batch.Items().data());
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs.Count()) / state.iterations());
}
BENCHMARK(BM_UiFrameHudAndMenu);

// Whole runtime frames with a press and release on a menu button every 20 frames, overlay built.
void BM_UiRuntimeFramesWithClicks(benchmark::State& state)
{
    UiScene scene;
    InputModule& input = InputModule::Current();
    RenderFrame frame;
    int n = 0;
    // Presses Resume on frames 0, 20, 40 and so on, and releases it two frames later, so the
    // button is held across frame steps.
    auto step = [&]
    {
        if (n % 20 == 0) input.Inject(PointerEvent::Down, {540, 1260});
        if (n % 20 == 2) input.Inject(PointerEvent::Up, {540, 1260});
        ++n;
        scene.rt.Step(1.0f / 60);
        RenderWorld::Current().BuildFrame(frame, 1080, 1920);
    };
    // Sixty frames are three full click cycles, so the timed loop begins on a press, with n at 60.
    for (int i = 0; i < 60; ++i)
        step();
    AllocationScope allocs;
    for (auto _ : state)
        step();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs.Count()) / state.iterations());
}
BENCHMARK(BM_UiRuntimeFramesWithClicks);

} // namespace
