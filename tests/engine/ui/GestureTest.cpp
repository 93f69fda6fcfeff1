/*
 * Checks who owns a pointer gesture, the UI or the game, and when a gesture becomes a button
 * click. The tests inject pointer events one per frame and then read Pointer for what the game
 * sees, Input() for what the UI gets and Ui().PointerClaimed() for whether the UI holds the
 * gesture. The place of the press decides the owner up to the release, so a press caught by a
 * raycast graphic stays hidden from the game even when the drag leaves that graphic. The remaining
 * tests cover the order and lifetime of click handlers and the queue of back key presses.
 */
#include "UiTestSupport.h"

#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Keyboard.h"

namespace
{

using namespace ui_test;
using E = PointerEvent;

const Vector2 k_OnButton{540, 960}; // the button spans x 390..690, y 885..1035
const Vector2 k_OffUi{100, 100};

struct Step
{
    E::Type type;
    Vector2 at;
};

struct GestureCase
{
    const char* name;
    std::vector<Step> steps; // one event per frame
    // 0 is a paused game, in which the UI must still click.
    float timeScale;
    int clicks;
    bool pointerSaw; // the game's Pointer saw the press and the release
};

class GestureTest : public UiFixture, public ::testing::WithParamInterface<GestureCase>
{
protected:
    GestureTest()
    {
        Canvas& canvas = MakeCanvas();
        // On the fixture's 1080 x 1920 screen one canvas unit is one pixel, so 300 x 150 around
        // the centre gives the span that k_OnButton relies on.
        button = &AddButton("Play", canvas, At({0.5f, 0.5f}, {0, 0}, {300, 150}));
        button->onClick.Add(nullptr, [this] { ++clicks; });
    }
    Button* button = nullptr;
    int clicks = 0;
};

TEST_P(GestureTest, ClicksAndWhatTheGameSees)
{
    const GestureCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    bool sawDown = false, sawUp = false, sawHeld = false;
    for (const Step& s : c.steps)
    {
        Frame(s.type, s.at);
        // Press and release fall in different frames, so the flags add up over all of them; a look
        // after the last step alone would miss the press.
        sawDown |= Pointer::GetPressDown();
        sawHeld |= Pointer::GetPress();
        sawUp |= Pointer::GetPressUp();
    }
    // The claim still holds in the frame of the release, so a frame without an event has to pass
    // before the claim can be checked as ended.
    Frame();
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(sawDown, c.pointerSaw);
    EXPECT_EQ(sawHeld, c.pointerSaw);
    EXPECT_EQ(sawUp, c.pointerSaw);
    EXPECT_FALSE(Ui().PointerClaimed()) << "a claim ends after its release";
}

// A click needs the press and the release on the button, whatever lies between: dragging off and
// back gives 1 click, letting go outside gives 0. A press at (100, 100) belongs to the game, so
// its release over the button gives 0 clicks and the game sees both ends.
INSTANTIATE_TEST_SUITE_P(
    Gestures, GestureTest,
    ::testing::Values(
        GestureCase{"PressAndReleaseOnTheButton", {{E::Down, k_OnButton}, {E::Up, k_OnButton}}, 1, 1, false},
        GestureCase{
            "HeldForFramesThenReleased",
            {{E::Down, k_OnButton}, {E::Move, {500, 950}}, {E::Move, {520, 940}}, {E::Up, {520, 940}}},
            1,
            1,
            false},
        GestureCase{"StartedOffTheUiReleasedOverTheButton",
                    {{E::Down, k_OffUi}, {E::Move, k_OnButton}, {E::Up, k_OnButton}},
                    1,
                    0,
                    true},
        GestureCase{"DraggedOffAndReleasedOutside",
                    {{E::Down, k_OnButton}, {E::Move, k_OffUi}, {E::Up, k_OffUi}},
                    1,
                    0,
                    false},
        GestureCase{"DraggedOffAndBackThenReleasedInside",
                    {{E::Down, k_OnButton}, {E::Move, k_OffUi}, {E::Move, k_OnButton}, {E::Up, k_OnButton}},
                    1,
                    1,
                    false},
        GestureCase{"PausedGameStillClicks", {{E::Down, k_OnButton}, {E::Up, k_OnButton}}, 0, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

class ClaimTest : public UiFixture
{
protected:
    ClaimTest() { canvas = &MakeCanvas(); }
    Canvas* canvas = nullptr;
};

TEST_F(ClaimTest, ABlockerImageHidesTheWholeGestureFromTheGame)
{
    // A fully transparent image still catches the pointer; the raycast flag counts, not the
    // colour.
    UiImage& blocker = AddImage("Blocker", *canvas, Fill(), Color::Clear());
    Frame(E::Down, k_OffUi);
    EXPECT_FALSE(Pointer::GetPressDown());
    EXPECT_FALSE(Pointer::GetPress());
    EXPECT_TRUE(Ui().PointerClaimed());
    EXPECT_TRUE(Input().Press()) << "the UI still gets it";
    Frame(E::Move, {300, 300});
    EXPECT_FALSE(Pointer::GetPress());
    Frame(E::Up, {300, 300});
    EXPECT_FALSE(Pointer::GetPressUp());
    EXPECT_TRUE(Ui().PointerClaimed());

    // With the blocker gone the next gesture is the game's again.
    blocker.GetObject().SetActive(false);
    Frame(E::Down, k_OffUi);
    EXPECT_TRUE(Pointer::GetPressDown());
    EXPECT_FALSE(Ui().PointerClaimed());
    Frame(E::Up, k_OffUi);
    EXPECT_TRUE(Pointer::GetPressUp());
}

TEST_F(ClaimTest, ANonRaycastImageLetsThePressThrough)
{
    AddImage("Shade", *canvas, Fill(), {0, 0, 0, 0.5f}).SetRaycastTarget(false);
    Frame(E::Down, k_OffUi);
    EXPECT_TRUE(Pointer::GetPressDown());
}

TEST_F(ClaimTest, ANonInteractableButtonClaimsButDoesNotClick)
{
    Button& b = AddButton("Locked", *canvas, At({0.5f, 0.5f}, {0, 0}, {300, 150}));
    int clicks = 0;
    b.onClick.Add(nullptr, [&] { ++clicks; });
    b.SetInteractable(false);
    Frame(E::Down, k_OnButton);
    EXPECT_FALSE(Pointer::GetPressDown()) << "its graphic still catches the press";
    Frame(E::Up, k_OnButton);
    // A direct call is refused too, so the zero below covers both the pointer and Click().
    b.Click();
    EXPECT_EQ(clicks, 0);
    b.SetInteractable(true);
    b.Click();
    EXPECT_EQ(clicks, 1) << "Click() takes the same path as the pointer";
}

TEST_F(ClaimTest, PressingALabelOnAButtonClicksTheButton)
{
    Button& b = AddButton("Shop", *canvas, At({0.5f, 0.5f}, {0, 0}, {300, 150}));
    auto& label = AddRect("Text", b, Fill()).GetObject().AddComponent<TextLabel>();
    label.SetText("Shop");
    int clicks = 0;
    b.onClick.Add(nullptr, [&] { ++clicks; });
    // No frame has run yet, so the rectangles that HitTest needs are laid out by hand.
    Ui().Layout();
    // The label fills the button and is hit in its place, so the click has to pass from the label
    // to its parent.
    ASSERT_EQ(Ui().HitTest(k_OnButton), &label);
    Frame(E::Down, k_OnButton);
    Frame(E::Up, k_OnButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ClaimTest, AButtonHiddenMidGestureDoesNotClick)
{
    Button& b = AddButton("Play", *canvas, At({0.5f, 0.5f}, {0, 0}, {300, 150}));
    int clicks = 0;
    b.onClick.Add(nullptr, [&] { ++clicks; });
    Frame(E::Down, k_OnButton);
    // The UI claimed the press before the button went away, so the release must neither click nor
    // reach the game as a release without a press.
    b.GetObject().SetActive(false);
    Frame(E::Up, k_OnButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(Pointer::GetPressUp()) << "the gesture stays the UI's";
}

TEST_F(ClaimTest, CodeHandlersRunInOrderAndOnesOfDestroyedOwnersAreSkipped)
{
    Button& b = AddButton("Play", *canvas, At({0.5f, 0.5f}, {0, 0}, {300, 150}));
    std::vector<int> order;
    SceneObject* owner = SceneObject::Create("Owner");
    b.onClick.Add(nullptr, [&] { order.push_back(1); });
    b.onClick.Add(owner, [&] { order.push_back(2); });
    b.onClick.Add(nullptr, [&] { order.push_back(3); });
    b.Click();
    SceneObject::Destroy(owner);
    // Completes the destruction asked for above, so the second Click() meets a handler whose owner
    // is gone. Handlers with a null owner are tied to no object and run both times: 1, 2, 3, then
    // 1, 3.
    rt.FlushDestroyed();
    b.Click();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 3}));
}

TEST_F(UiFixture, TheBackKeyIsDownForOneFramePerPress)
{
    Frame();
    EXPECT_FALSE(Keyboard::GetBackDown());
    // Both presses are queued ahead of a single frame and must be handed out one per frame, not
    // merged into one.
    Input().QueueBack();
    Input().QueueBack();
    std::vector<bool> seen;
    for (int i = 0; i < 3; ++i)
    {
        Frame();
        seen.push_back(Keyboard::GetBackDown());
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
}

} // namespace
