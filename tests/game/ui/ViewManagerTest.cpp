/*
 * Checks how UIManager shows, finds and steps back through views, and how views and buttons share
 * click handlers. The fixture adds views a and b first and creates the manager last, because a
 * manager lists the views that exist when it is made. History tests go through the manager's Show
 * and GoBack, while others call Show on a view directly, which leaves the history out of play.
 * Button tests read the outcome from listener counts, Counter hits or the global time scale, which
 * they set to a known value before the click.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "game/ui/HUD.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/ShopView.h"

using namespace game;

namespace
{

// A view kind made for the tests, and one derived from it.
class PanelView : public View
{
};
class SpecialPanel : public PanelView
{
};

class ViewManagerTest : public uitest::UiFixture
{
protected:
    ViewManagerTest()
    {
        // Order matters: a is added before b, so a is the first match when both fit a lookup.
        a = &AddView<PanelView>("A");
        b = &AddView<PauseMenu>("B");
        ui = &MakeManager();
    }
    PanelView* a = nullptr;
    PauseMenu* b = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(ViewManagerTest, AfterCreationEveryViewIsHiddenWithNoHistoryOrCurrentView)
{
    EXPECT_FALSE(a->IsShown());
    EXPECT_FALSE(b->IsShown());
    EXPECT_EQ(ui->HistorySize(), 0u);
    EXPECT_EQ(ui->CurrentView(), nullptr);
    ui->GoBack(); // empty history: nothing
    EXPECT_FALSE(a->IsShown());
}

TEST_F(ViewManagerTest, HistoryGoesBackToViewsShownThroughTheManagerOnly)
{
    ui->Show(*a, true); // no current view: nothing pushed
    EXPECT_EQ(ui->HistorySize(), 0u);
    EXPECT_EQ(ui->CurrentView(), a);
    // Now a is current, so it is pushed and hidden, and the history holds one entry. GoBack takes
    // that entry out and shows a without pushing b, which is why the size returns to 0 and a
    // second GoBack changes nothing.
    ui->Show(*b, true);
    EXPECT_FALSE(a->IsShown());
    EXPECT_TRUE(b->IsShown());
    ui->GoBack();
    EXPECT_TRUE(a->IsShown());
    EXPECT_FALSE(b->IsShown());
    EXPECT_EQ(ui->HistorySize(), 0u);
    ui->GoBack();
    EXPECT_TRUE(a->IsShown());
    EXPECT_EQ(ui->CurrentView(), a);
}

TEST_F(ViewManagerTest, ShowingTheCurrentViewAgainPushesItAndGoBackShowsItAgain)
{
    ui->Show(*a, true);
    // The manager does not skip a view that is already current: the history goes from 0 to 1
    // entry, holding a itself. GoBack then leaves and enters the same view, and it must end up
    // shown.
    ui->Show(*a, true);
    EXPECT_TRUE(a->IsShown());
    EXPECT_EQ(ui->HistorySize(), 1u);
    ui->GoBack();
    EXPECT_TRUE(a->IsShown());
    EXPECT_EQ(ui->HistorySize(), 0u);
}

TEST_F(ViewManagerTest, GetViewFindsTheFirstMatchDerivedKindsIncludedAndNoneForMissingKinds)
{
    EXPECT_EQ(ui->GetView<PanelView>(), a);
    EXPECT_EQ(ui->GetView<View>(), a);
    EXPECT_EQ(ui->GetView<PauseMenu>(), b);
    EXPECT_EQ(ui->GetView<ShopView>(), nullptr);
    ui->Show<ShopView>(true); // a kind the scene lacks: nothing, no crash
    EXPECT_EQ(ui->CurrentView(), nullptr);
}

TEST_F(ViewManagerTest, ADerivedViewEarlierInTheHierarchyWins)
{
    // Placed under a, so the parent is met first: a lookup for PanelView fits both but yields a,
    // and only the narrower kind reaches the child.
    SpecialPanel& special = AddView<SpecialPanel>("Special", &a->GetTransform());
    UIManager& again = MakeManager(); // a second manager lists the views again
    EXPECT_EQ(again.GetView<PanelView>(), a);
    EXPECT_EQ(again.GetView<SpecialPanel>(), &special);
}

TEST_F(ViewManagerTest, ShownViewsListsWhatIsOnScreenInHierarchyOrder)
{
    // Shown in reverse on purpose: a still comes first in the list, so the order follows the
    // hierarchy and not the calls.
    b->Show();
    a->Show();
    const std::vector<View*> shown = ui->ShownViews();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], a);
    EXPECT_EQ(std::string(ViewKindName(*shown[1])), "PauseMenu");
}

// Buttons ---------------------------------------------------------------------------------------

class Counter : public engine::Component
{
public:
    void Hit() { ++hits; }
    int hits = 0;
};

TEST_F(ViewManagerTest, HandlersRunPerRegistrationAndRemovingTakesOneRegistration)
{
    HyperCasualButton& button = AddButton("Button", canvas->GetTransform());
    Click(button); // no handlers: nothing
    Counter& counter = canvas->AddComponent<Counter>();
    button.AddListener(&counter, &Counter::Hit);
    // A repeated registration is kept, so one click gives 2 hits. Removing takes away one of the
    // pair, and the next click adds 1, making 3.
    button.AddListener(&counter, &Counter::Hit);
    Click(button);
    EXPECT_EQ(counter.hits, 2);
    button.RemoveListener(&counter, &Counter::Hit);
    Click(button);
    EXPECT_EQ(counter.hits, 3);
    // Same method but another object: a registration is matched on both.
    Counter other;
    button.RemoveListener(&other, &Counter::Hit); // not registered: nothing changes
    EXPECT_EQ(button.ListenerCount(), 1u);
}

TEST_F(ViewManagerTest, AViewHearsItsButtonOnlyWhileShownAndNeverPilesUpHandlers)
{
    HyperCasualButton& cont =
        AddButton("Continue", canvas->GetTransform()); // outside the view: stays clickable
    // Must be set before Show, which is when the view attaches its handler to the button.
    b->m_ContinueButton.Reset(&cont);
    // A handler left behind by Hide would make the count 1 instead of 0 in the first round and
    // grow with each further one.
    for (int i = 0; i < 50; ++i)
    {
        b->Show();
        EXPECT_EQ(cont.ListenerCount(), 1u);
        b->Hide();
        EXPECT_EQ(cont.ListenerCount(), 0u);
    }
    engine::Time::SetTimeScale(0);
    Click(cont); // hidden pause menu: its handler is not there
    EXPECT_EQ(engine::Time::TimeScale(), 0);
}

// A handler that hides its own view detaches itself mid-click: the rest of the click still runs.
TEST_F(ViewManagerTest, AHandlerThatHidesItsViewLeavesTheOtherHandlersOfTheClickRunning)
{
    HyperCasualButton& cont = AddButton("Continue", canvas->GetTransform());
    b->m_ContinueButton.Reset(&cont);
    b->Show();
    Counter& after = canvas->AddComponent<Counter>();
    // Registered after Show, so the button holds two listeners, the view's own first. The click
    // removes that one while the list is being run, and the Counter must still get its hit and
    // stay as the one listener left.
    cont.AddListener(&after, &Counter::Hit);
    engine::Time::SetTimeScale(0);
    Click(cont);
    EXPECT_FALSE(b->IsShown());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_EQ(after.hits, 1);
    EXPECT_EQ(cont.ListenerCount(), 1u);
}

TEST_F(ViewManagerTest, ContinueRestoresFullSpeedWhateverTheTimeScaleWas)
{
    HyperCasualButton& cont = AddButton("Continue", b->GetTransform());
    b->m_ContinueButton.Reset(&cont);
    for (float scale : {0.0f, 0.1f, 1.0f})
    {
        b->Show();
        // Set after Show so that the click meets exactly this value, be it stopped, slowed or
        // already at full speed.
        engine::Time::SetTimeScale(scale);
        Click(cont);
        EXPECT_EQ(engine::Time::TimeScale(), 1) << scale;
        EXPECT_FALSE(b->IsShown());
    }
}

TEST_F(ViewManagerTest, TheBackKeyGoesToTheTopShownViewThatActs)
{
    HyperCasualButton& cont = AddButton("Continue", b->GetTransform());
    b->m_ContinueButton.Reset(&cont);
    a->Show(); // a plain view does not act on the back key
    b->Show();
    engine::Time::SetTimeScale(0);
    // Both views are shown and b is the later one in the hierarchy. The key has the same effect on
    // b as its Continue button, and a stays on screen.
    ui->OnBackKey();
    EXPECT_FALSE(b->IsShown());
    EXPECT_TRUE(a->IsShown());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}

} // namespace
