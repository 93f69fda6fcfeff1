/*
 * Pushes hand-built SDL events into the real SDL queue and checks what one Poll() makes of them:
 * pointer events for a callback or the input module, a new Screen size, or a request to close. The
 * tests share one hidden window, so SetUp() empties the queue and TearDown() puts back callback,
 * close flag and sizes. Where no window can be opened, the tests are skipped. The last test lends
 * the window's renderer to the render world for a screenshot.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputModule.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/window/Window.h"

namespace
{

using namespace engine;

// SDL events a test pushes, as the platform would deliver them.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0)
{
    // SDL_Event is a union; zeroing it first keeps the fields not set here from holding garbage.
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}
// The button state stays 0, so a drag has to be known from an earlier button-down, not from the
// motion event itself.
SDL_Event MouseMove(int x, int y, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}
// Unlike the mouse helpers this takes fractions of the window, 0..1, with y still growing
// downwards.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// One window for the whole run: the GL driver under SDL leaks a little each time a context is
// destroyed, which would drown real leaks in the sanitizer's report.
class WindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The static members are shared by WindowTest and WindowPointerTest, which run as separate
        // suites. The second suite reuses the window, and after a failed opening it does not try
        // again.
        if (s_window || !s_error.empty()) return;
        Window::Options options;
        options.hidden = true;
        auto* w = new Window();
        if (w->Open(options, s_error))
            s_window = w;
        else
            delete w;
    }

    void SetUp() override
    {
        // Skipping here keeps the test body from running, but TearDown() still runs, which is why
        // it checks the pointer again.
        if (!s_window) GTEST_SKIP() << "no window can be opened here: " << s_error;
        s_window->SetPointerCallback([this](const PointerEvent& e) { received.push_back(e); });
        s_window->Poll(); // drop whatever earlier tests or the opening left queued
        // Must follow the Poll(), since stale events drained there go through the callback into
        // this list.
        received.clear();
    }
    void TearDown() override
    {
        if (s_window)
        {
            // The callback captures this fixture, while the window lives on, so it has to go
            // before the fixture is destroyed.
            s_window->SetPointerCallback(nullptr);
            s_window->SetShouldClose(false);
            // The pointer cases count in a 540 x 960 window, so a test that resized it must not
            // leave it that way.
            s_window->SetWindowSize(540, 960);
            s_window->Poll();
        }
        // Comes after the Poll(), which may itself set the Screen size from the window.
        Screen::SetSize(Screen::k_DefaultWidth, Screen::k_DefaultHeight);
    }

    // Queues the whole list before polling once, so a case is handled as one batch. A failed
    // assertion here returns from Push() only, not from the test that called it.
    void Push(std::vector<SDL_Event> events)
    {
        for (SDL_Event& e : events)
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        TheWindow().Poll();
    }

    // The shared window (only called once SetUp found it open).
    static Window& TheWindow() { return *s_window; }

    static inline Window* s_window = nullptr;
    static inline std::string s_error;
    Runtime rt;
    std::vector<PointerEvent> received;
};

TEST_F(WindowTest, OpensPortraitAndSetsTheScreenToTheDrawableSize)
{
    // On a high-density display the window has more pixels than points. Screen has to follow the
    // pixels, so the two sizes are read separately.
    const Window::Size points = TheWindow().WindowSize(), pixels = TheWindow().DrawableSize();
    EXPECT_EQ(points.width, 540);
    EXPECT_EQ(points.height, 960);
    EXPECT_EQ(Screen::Width(), pixels.width);
    EXPECT_EQ(Screen::Height(), pixels.height);
    EXPECT_TRUE(TheWindow().Backend().IsInitialized());
}

TEST_F(WindowTest, ResizingMovesTheScreenSize)
{
    TheWindow().SetWindowSize(300, 500);
    TheWindow().Poll();
    EXPECT_EQ(Screen::Width(), TheWindow().DrawableSize().width);
    EXPECT_EQ(Screen::Height(), TheWindow().DrawableSize().height);
    EXPECT_EQ(TheWindow().WindowSize().width, 300);
}

TEST_F(WindowTest, QuitEventAsksToClose)
{
    // Also shows that an earlier test's request was cleared: the window is shared and TearDown()
    // resets the flag.
    EXPECT_FALSE(TheWindow().ShouldClose());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push({quit});
    EXPECT_TRUE(TheWindow().ShouldClose());
}

// Positions are fractions, so a case holds whatever the pixel density of the display.
struct PointerCase
{
    const char* name;
    std::vector<SDL_Event> events;
    // Expected events: type and position as fractions of the drawable size from the bottom-left.
    std::vector<std::pair<PointerEvent::Type, Vector2>> expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PointerCase. It prints the name in place of the raw contents.
void PrintTo(const PointerCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowPointerTest : public WindowTest, public ::testing::WithParamInterface<PointerCase>
{
};

// Point (x, y) from SDL's top-left, as a fraction of a 540 x 960 window from the bottom-left.
Vector2 Frac(int x, int y)
{
    // Aims at the middle of the point, hence the 0.5, and flips y. (10, 20) becomes 10.5 / 540
    // across and 939.5 / 960 up.
    return {(x + 0.5f) / 540.0f, (960 - (y + 0.5f)) / 960.0f};
}

// An empty expected list means that the events must be swallowed. Moves count only between a left
// press and its release, and a second finger is dropped from its press to its release while the
// first is down. Finger positions get no half-point shift, only the flip: y = 0.25 becomes 0.75.
const PointerCase k_PointerCases[] = {
    {"MouseDragFlipsY",
     {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), MouseMove(100, 500),
      MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 539, 959)},
     {{PointerEvent::Down, Frac(10, 20)},
      {PointerEvent::Move, Frac(100, 500)},
      {PointerEvent::Up, Frac(539, 959)}}},
    {"HoverIsNotAPointer", {MouseMove(30, 40), MouseMove(50, 60)}, {}},
    {"RightButtonIsIgnored",
     {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5), MouseMove(6, 6),
      MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 6, 6)},
     {}},
    {"TouchMouseCopiesAreIgnored",
     {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID),
      MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID)},
     {}},
    {"FingerUsesNormalisedPositions",
     {Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f), Finger(SDL_FINGERMOTION, 7, 0.5f, 0.75f),
      Finger(SDL_FINGERUP, 7, 1.0f, 1.0f)},
     {{PointerEvent::Down, {0.25f, 0.75f}},
      {PointerEvent::Move, {0.5f, 0.25f}},
      {PointerEvent::Up, {1.0f, 0.0f}}}},
    {"OnlyTheFirstFingerCounts",
     {Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f),
      Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f), Finger(SDL_FINGERUP, 2, 0.8f, 0.8f),
      Finger(SDL_FINGERUP, 1, 0.2f, 0.2f)},
     {{PointerEvent::Down, {0.1f, 0.9f}}, {PointerEvent::Up, {0.2f, 0.8f}}}},
};

TEST_P(WindowPointerTest, TurnsPlatformEventsIntoPointerEvents)
{
    const PointerCase& c = GetParam();
    Push(c.events);
    const Window::Size px = TheWindow().DrawableSize();
    // Has to stop the test on a mismatch, because the loop indexes both lists by the same i.
    ASSERT_EQ(received.size(), c.expected.size());
    for (std::size_t i = 0; i < received.size(); ++i)
    {
        EXPECT_EQ(received[i].type, c.expected[i].first) << "event " << i;
        EXPECT_NEAR(received[i].position.x, c.expected[i].second.x * px.width, 1e-3f) << "event " << i;
        EXPECT_NEAR(received[i].position.y, c.expected[i].second.y * px.height, 1e-3f) << "event " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowPointerTest, ::testing::ValuesIn(k_PointerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, WithoutACallbackEventsReachTheInputModule)
{
    TheWindow().SetPointerCallback(nullptr);
    Push({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200)});
    // The step lets the input module take in the press, which then counts as pressed down in this
    // frame.
    rt.Step(1.0f / 60);
    EXPECT_TRUE(InputModule::Current().PressDown());
    // The same half point and flip as in Frac(): 960 - 200.5 = 759.5 points from the bottom,
    // scaled to drawable pixels.
    EXPECT_NEAR(InputModule::Current().Position().y,
                (960 - 200.5f) * TheWindow().DrawableSize().height / 960.0f, 1e-3f);
}

TEST_F(WindowTest, ScreenshotsUseTheWindowsRenderer)
{
    RenderWorld::Current().SetBackend(&TheWindow().Backend());
    SceneObject* cam = SceneObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0, 0, -5});
    cam->AddComponent<Camera>().SetBackgroundColor(Color::Black());
    rt.Step(1.0f / 60);
    TheWindow().Present();
    // The scene has a camera but nothing to draw yet. This zero is the baseline for the count of 1
    // after the screenshot.
    ASSERT_EQ(TheWindow().Backend().LastDrawCalls(), 0);

    // Added after the frame: only the screenshot can have drawn it, and with the window's backend.
    Material green(Color::Green(), true);
    SceneObject* box = SceneObject::Create("Box");
    box->AddComponent<MeshFilter>();
    box->AddComponent<MeshRenderer>().SetSharedMaterial(&green);
    Image img;
    std::string error;
    ASSERT_TRUE(RenderSceneToImage(32, 32, img, error)) << error;
    EXPECT_EQ(TheWindow().Backend().LastDrawCalls(), 1);
    // The box sits in the middle of the 32 x 32 picture and the corner shows the black background,
    // so the two pixels tell drawn from cleared.
    const Color centre = img.GetPixel(16, 16), corner = img.GetPixel(0, 0);
    EXPECT_GT(centre.g, 0.95f);
    EXPECT_LT(centre.r, 0.05f);
    EXPECT_LT(corner.g, 0.05f);
    // The backend belongs to the shared window, so the world must let go of it before this test
    // ends.
    RenderWorld::Current().SetBackend(nullptr);
}

} // namespace
