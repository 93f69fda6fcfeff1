/*
 * Turns clicks on the two game-over buttons into events. Handlers are attached while the screen is
 * enabled and detached when it is disabled, and each click just raises its channel, so what
 * follows is up to the listeners.
 */
#include "game/ui/GameoverScreen.h"

#include "engine/data/Registry.h"
#include "game/framework/AbstractGameEvent.h"
#include "game/ui/HyperCasualButton.h"

namespace game
{

void GameoverScreen::OnEnable()
{
    if (m_PlayAgainButton) m_PlayAgainButton->AddListener(this, &GameoverScreen::OnPlayAgainButtonClick);
    if (m_GoToMainMenuButton)
        m_GoToMainMenuButton->AddListener(this, &GameoverScreen::OnGoToMainMenuButtonClick);
}

// Has to mirror OnEnable with the same targets and methods: the button does not filter duplicates,
// so a handler left behind would raise its event twice after the next enable.
void GameoverScreen::OnDisable()
{
    if (m_PlayAgainButton) m_PlayAgainButton->RemoveListener(this, &GameoverScreen::OnPlayAgainButtonClick);
    if (m_GoToMainMenuButton)
        m_GoToMainMenuButton->RemoveListener(this, &GameoverScreen::OnGoToMainMenuButtonClick);
}

void GameoverScreen::OnPlayAgainButtonClick()
{
    if (m_PlayAgainEvent) m_PlayAgainEvent->Raise();
}

void GameoverScreen::OnGoToMainMenuButtonClick()
{
    if (m_GoToMainMenuEvent) m_GoToMainMenuEvent->Raise();
}

void GameoverScreen::Register(engine::Registry& r)
{
    r.Component<GameoverScreen>("GameoverScreen")
        .Base<View>()
        .Field("m_PlayAgainButton", &GameoverScreen::m_PlayAgainButton)
        .Field("m_GoToMainMenuButton", &GameoverScreen::m_GoToMainMenuButton)
        .Field("m_PlayAgainEvent", &GameoverScreen::m_PlayAgainEvent)
        .Field("m_GoToMainMenuEvent", &GameoverScreen::m_GoToMainMenuEvent);
}

} // namespace game
