#pragma once
#include "engine/core/Ref.h"
#include "game/ui/View.h"

namespace game
{

class AbstractGameEvent;
class HyperCasualButton;

// Play again and main menu, both announced on channels whose listeners scene data chooses.
class GameoverScreen : public View
{
public:
    engine::Ref<HyperCasualButton> m_PlayAgainButton;
    engine::Ref<HyperCasualButton> m_GoToMainMenuButton;
    engine::Ref<AbstractGameEvent> m_PlayAgainEvent;
    engine::Ref<AbstractGameEvent> m_GoToMainMenuEvent;

    static void Register(engine::Registry& r);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPlayAgainButtonClick();
    void OnGoToMainMenuButtonClick();
};

} // namespace game
