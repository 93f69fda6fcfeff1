/*
 * Switches the tutorial's three panels on and off and loads the next scene when the okay button is
 * clicked. The opening dialog and drag hint change at once, while the closing panel appears
 * through a routine after a wait. Once that panel is up it also changes what Hide does. The button
 * listener is added on enable and removed on disable, so the two must stay a matched pair.
 */
#include "game/ui/TutorialPanel.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Registry.h"
#include "game/ui/HyperCasualButton.h"

namespace game
{

void TutorialPanel::OnEnable()
{
    if (m_OkayButton) m_OkayButton->AddListener(this, &TutorialPanel::OnClickOKButton);
}

void TutorialPanel::OnDisable()
{
    if (m_OkayButton) m_OkayButton->RemoveListener(this, &TutorialPanel::OnClickOKButton);
}

void TutorialPanel::StartTutorialDialog()
{
    if (firstTutorialPanel) firstTutorialPanel->SetActive(false);
}

void TutorialPanel::ShowDragTutorial()
{
    if (DragTutorialPanel) DragTutorialPanel->SetActive(true);
}

void TutorialPanel::ShowEndTutorialPanel()
{
    StartRoutine(ShowPanel());
}

engine::Routine TutorialPanel::ShowPanel()
{
    // The routine is suspended here, so ShowEndTutorialPanel returns before the panel is active,
    // and a Hide during the wait still closes the view.
    co_await engine::WaitSeconds{1};
    if (EndTutorialPanel) EndTutorialPanel->SetActive(true);
}

void TutorialPanel::Hide()
{
    // ActiveSelf is the panel's own flag, so IsShown is needed too: when this view is already
    // inactive, the call goes on to View::Hide.
    if (EndTutorialPanel && EndTutorialPanel->ActiveSelf() && IsShown()) return;
    View::Hide();
}

void TutorialPanel::OnClickOKButton()
{
    engine::SceneManager::Current().LoadScene("Station 1");
}

void TutorialPanel::Register(engine::Registry& r)
{
    r.Component<TutorialPanel>("TutorialPanel")
        .Base<View>()
        .Field("firstTutorialPanel", &TutorialPanel::firstTutorialPanel)
        .Field("DragTutorialPanel", &TutorialPanel::DragTutorialPanel)
        .Field("EndTutorialPanel", &TutorialPanel::EndTutorialPanel)
        .Field("m_OkayButton", &TutorialPanel::m_OkayButton)
        .Method("StartTutorialDialog", &TutorialPanel::StartTutorialDialog)
        .Method("ShowDragTutorial", &TutorialPanel::ShowDragTutorial)
        .Method("ShowEndTutorialPanel", &TutorialPanel::ShowEndTutorialPanel);
}

} // namespace game
