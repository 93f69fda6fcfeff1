/*
 * Counts scored passengers and carries out what a win changes in the save. A score raised on the
 * channel reaches OnScore, which adds it to the running total, updates the UI and hands the total
 * to GameManager. At the goal GameManager raises the win event, which leads back here to OnWin
 * while OnScore is still running. Handlers are bound at creation, and the subscriptions follow the
 * enabled state.
 */
#include "game/level/Inventory.h"

#include "engine/core/Log.h"
#include "engine/data/Registry.h"
#include "engine/storage/KeyValueStore.h"
#include "game/framework/SaveManager.h"
#include "game/framework/ScoreEvent.h"
#include "game/level/GameManager.h"
#include "game/ui/HUD.h"
#include "game/ui/InGameUI.h"
#include "game/ui/LevelCompleteScreen.h"
#include "game/ui/UIManager.h"

namespace game
{

namespace
{
// Stations sit at build indices 1 and 2: the next one is this minus the current one.
constexpr int k_StationIndexSum = 3;
} // namespace

void Inventory::OnCreate()
{
    AbstractSingleton<Inventory>::OnCreate();
    // Bound before anything can raise: a score in the very first frame still counts.
    m_ScoreEventListener.EventHandler = [this] { OnScore(); };
    // The handlers capture a plain this, so they depend on OnDisable dropping the subscriptions
    // before the object goes away.
    m_WinEventListener.EventHandler = [this] { OnWin(); };
    m_LoseEventListener.EventHandler = [this] { OnLose(); };
}

void Inventory::OnEnable()
{
    m_ScoreEventListener.Subscribe();
    m_WinEventListener.Subscribe();
    m_LoseEventListener.Subscribe();
}

void Inventory::OnDisable()
{
    m_ScoreEventListener.Unsubscribe();
    m_WinEventListener.Unsubscribe();
    m_LoseEventListener.Unsubscribe();
}

void Inventory::OnStart()
{
    const SaveManager* save = SaveManager::Instance();
    // Resumes a level left halfway: a stored 12 shows as 12 on the HUD, and the next score adds to
    // it.
    m_TempXP = save ? save->LevelProgress() : 0;
    UIManager* ui = UIManager::Existing();
    m_HUD.Reset(ui ? ui->GetView<HUD>() : nullptr);
    inGameUI.Reset(ui ? ui->GetView<InGameUI>() : nullptr);
    if (HUD* hud = m_HUD.Get())
    {
        hud->Show();
        hud->SetXPValue(m_TempXP);
        hud->SetGameProgressValue(static_cast<float>(m_TempXP));
    }
    if (InGameUI* panel = inGameUI.Get()) panel->Show();
    if (!m_ScoreEventListener.m_Event)
        engine::Log::Error("Inventory on \"" + GetObject().Name() +
                           "\" has no score channel: nothing will count");
}

void Inventory::OnScore()
{
    // The cast gives null for an empty channel as well as for an event of another type.
    auto* score = dynamic_cast<ScoreEvent*>(m_ScoreEventListener.m_Event.Get());
    // A negative count is the channel's "nothing pending", not a score.
    if (!score || score->Count < 0) return;
    // Read once, so the popup and the total use the same number even if the channel changes during
    // the calls below.
    const int n = score->Count;
    m_TempXP += n;
    if (InGameUI* panel = inGameUI.Get()) panel->GiveXPUI(score->position, n);
    if (HUD* hud = m_HUD.Get()) hud->SetGameProgressValue(static_cast<float>(m_TempXP));
    // Kept last: reaching the goal runs OnWin inside this call, and the popup and bar are up to
    // date by then.
    if (GameManager* level = GameManager::Instance()) level->SetNumberofCollectedPassenger(m_TempXP);
}

void Inventory::OnWin()
{
    if (SaveManager* save = SaveManager::Instance())
    {
        // One commit: a kill in between must not leave the station flipped but the level counter not.
        engine::KeyValueStore::Transaction batch(engine::KeyValueStore::Current());
        // 3 - 1 = 2 and 3 - 2 = 1, so the stored station alternates with each win.
        save->SetPlayingStation(k_StationIndexSum - save->PlayingStation());
        // This zero lasts because GameManager stores no totals at or above the goal.
        save->SetLevelProgress(0);
        save->SetTotalLevel(save->TotalLevel() + 1);
        save->SetObjectToUnlockIndex(0);
    }
    StartRoutine(OpenWinPanel());
}

engine::Routine Inventory::OpenWinPanel()
{
    co_await engine::WaitSeconds{k_WinPanelDelay};
    // The manager is looked up after the wait, as it may have gone during those three seconds.
    if (UIManager* ui = UIManager::Existing()) ui->Show<LevelCompleteScreen>(true);
}

void Inventory::Register(engine::Registry& r)
{
    r.Component<Inventory>("Inventory")
        .Field("m_ScoreEventListener", &Inventory::m_ScoreEventListener)
        .Field("m_WinEventListener", &Inventory::m_WinEventListener)
        .Field("m_LoseEventListener", &Inventory::m_LoseEventListener);
}

} // namespace game
