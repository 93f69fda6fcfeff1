#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/framework/AbstractSingleton.h"
#include "game/framework/GenericGameEventListener.h"

namespace engine
{
class Registry;
}

namespace game
{

class HUD;
class InGameUI;

// Turns score announcements into level progress: the popup where passengers scored, the HUD bar,
// and the running total handed to the level manager. On the win it advances the stored progression
// and opens the level-complete screen three seconds later.
class Inventory : public AbstractSingleton<Inventory>
{
public:
    static constexpr float k_WinPanelDelay = 3;

    GenericGameEventListener m_ScoreEventListener;
    GenericGameEventListener m_WinEventListener;
    GenericGameEventListener m_LoseEventListener;
    engine::Ref<HUD> m_HUD;
    engine::Ref<InGameUI> inGameUI;
    // Passengers collected in this level, progress stored by earlier runs included.
    int m_TempXP = 0;

    void OnScore();
    void OnWin();
    void OnLose() {}
    engine::Routine OpenWinPanel();

    static void Register(engine::Registry& r);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
};

} // namespace game
