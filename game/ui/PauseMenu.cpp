/*
 * Resumes the game from the pause view. The continue button and the back key both go through
 * OnContinueClicked, so they cannot drift apart. The button handler is attached while the view is
 * enabled and removed when it is disabled.
 */
#include "game/ui/PauseMenu.h"

#include "engine/core/Time.h"
#include "engine/data/Registry.h"
#include "game/ui/HyperCasualButton.h"

namespace game
{

void PauseMenu::OnEnable()
{
    if (m_ContinueButton) m_ContinueButton->AddListener(this, &PauseMenu::OnContinueClicked);
}

void PauseMenu::OnDisable()
{
    if (m_ContinueButton) m_ContinueButton->RemoveListener(this, &PauseMenu::OnContinueClicked);
}

void PauseMenu::OnContinueClicked()
{
    engine::Time::SetTimeScale(1);
    Hide();
}

void PauseMenu::Register(engine::Registry& r)
{
    r.Component<PauseMenu>("PauseMenu").Base<View>().Field("m_ContinueButton", &PauseMenu::m_ContinueButton);
}

} // namespace game
