/*
 * Checks which controls the UI reports as visible and usable on screen. One scene is built up step
 * by step and the reported paths are compared after each change: controls that are off screen,
 * locked, hidden, disabled or covered by another raycast graphic must be missing.
 */
#include "UiTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using namespace ui_test;

class VisibleInteractablesTest : public UiFixture
{
protected:
    // Lays out first so that changes made since the last call count, and sorts so that the
    // expected lists do not depend on the order of the report.
    std::vector<std::string> Paths()
    {
        Ui().Layout();
        std::vector<std::string> out;
        for (const auto& info : Ui().VisibleInteractables())
            out.push_back(info.path);
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(VisibleInteractablesTest, ListsControlsOnScreenThatAreNotCovered)
{
    Canvas& canvas = MakeCanvas("Menu");
    RectTransform& panel = AddRect("Panel", canvas, Fill());
    Button& play = AddButton("Play", panel, At({0.5f, 0.5f}, {0, 200}, {300, 150}));
    // The label covers the whole button but is its child, so it must not count as covering it.
    AddRect("Label", play, Fill()).GetObject().AddComponent<TextLabel>().SetText("Play");
    Button& shop = AddButton("Shop", panel, At({0.5f, 0.5f}, {0, -200}, {300, 150}));
    UiImage& music = AddImage("Music", panel, At({0, 1}, {100, -100}, {120, 120}));
    music.GetObject().AddComponent<Toggle>().SetTargetGraphic(&music);
    UiImage& volume = AddImage("Volume", panel, At({0.5f, 0}, {0, 100}, {800, 60}));
    volume.GetObject().AddComponent<Slider>();
    // Its centre is at x 540 + 2000 = 2540, far outside the 1080 pixel wide screen.
    AddButton("Offscreen", panel, At({0.5f, 0.5f}, {2000, 0}, {100, 100}));
    Button& locked = AddButton("Locked", panel, At({0.5f, 0.5f}, {300, 0}, {100, 100}));
    locked.SetInteractable(false);
    Button& hidden = AddButton("Hidden", panel, At({0.5f, 0.5f}, {-300, 0}, {100, 100}));
    hidden.GetObject().SetActive(false);
    Button& off = AddButton("Off", panel, At({0.5f, 0.5f}, {-300, 300}, {100, 100}));
    // Only the Button component is off; its image stays active, which is not enough to be listed.
    off.SetEnabled(false);

    EXPECT_EQ(Paths(), (std::vector<std::string>{"Menu/Panel/Music", "Menu/Panel/Play", "Menu/Panel/Shop",
                                                 "Menu/Panel/Volume"}));
    // Needs no layout of its own, as Paths() has just run one and nothing has changed since.
    const auto infos = Ui().VisibleInteractables();
    const auto it =
        std::find_if(infos.begin(), infos.end(), [&](const auto& i) { return i.selectable == &play; });
    ASSERT_NE(it, infos.end());
    // 200 units above the screen centre at scale 1: 960 + 200 = 1160.
    EXPECT_EQ(it->screenRect.Center(), Vector2(540, 1160));

    // A popup over the shop button covers it; a canvas above with a blocker covers everything.
    AddImage("Popup", panel, At({0.5f, 0.5f}, {0, -200}, {50, 50}));
    // The popup is only 50 x 50 on a 300 x 150 button, but it lies over the button's centre, and
    // that is enough to drop Shop from the list.
    EXPECT_EQ(Paths(),
              (std::vector<std::string>{"Menu/Panel/Music", "Menu/Panel/Play", "Menu/Panel/Volume"}));
    Canvas& dialog = MakeCanvas("Dialog", 1);
    UiImage& blocker = AddImage("Blocker", dialog, Fill(), Color::Clear());
    // Added after the blocker on the same canvas, so it lies above it and stays reachable.
    Button& close = AddButton("Close", dialog, At({0.5f, 0.5f}, {0, 0}, {100, 100}));
    EXPECT_EQ(Paths(), (std::vector<std::string>{"Dialog/Close"}));
    // An image that lets the pointer through covers nothing, so the menu's controls come back.
    // Shop stays out because the popup is still there.
    blocker.SetRaycastTarget(false);
    close.GetObject().SetActive(false);
    EXPECT_EQ(Paths(),
              (std::vector<std::string>{"Menu/Panel/Music", "Menu/Panel/Play", "Menu/Panel/Volume"}));
    (void)shop;
}

} // namespace
