/*
 * Holds a station level's passenger total against its goal and announces the win once. The total
 * starts from the save; later ones arrive through SetNumberofCollectedPassenger, which stores them
 * below the goal and otherwise raises the win event and starts the delayed particles. The station
 * alarm and the swap between the two station scenes are separate entry points, bound by name for
 * scene data. Where the save manager or the UI is absent, the step that needs it is skipped.
 */
#include "game/level/GameManager.h"

#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Registry.h"
#include "engine/render/ParticleBurst.h"
#include "game/framework/LevelCompleteEvent.h"
#include "game/framework/SaveManager.h"
#include "game/level/MissionCreator.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainSpawner.h"
#include "game/ui/InGameUI.h"
#include "game/ui/UIManager.h"

namespace game
{

namespace
{
constexpr float k_WinParticlesDelay = 2;
constexpr float k_AlarmSatisfactionMin = 30;
constexpr float k_AlarmSatisfactionMax = 40;
// The two station scenes; a change swaps one for the other.
constexpr int k_FirstStation = 1;
constexpr int k_SecondStation = 2;
} // namespace

void GameManager::OnCreate()
{
    s_Instance.Reset(this);
    // Quiet the chatter for the rest of the run, but never the warnings and errors.
    engine::Log::SetThreshold(engine::LogLevel::Warning);
    // Repairs the goal at creation, ahead of the comparisons made when scores come in.
    CheckGoal();
}

void GameManager::CheckGoal()
{
    if (m_NumberofPassengerToPassLevel > 0) return;
    engine::Log::Error("GameManager on \"" + GetObject().Name() + "\": m_NumberofPassengerToPassLevel " +
                       std::to_string(m_NumberofPassengerToPassLevel) + " is not a goal; using " +
                       std::to_string(k_DefaultGoal));
    m_NumberofPassengerToPassLevel = k_DefaultGoal;
}

void GameManager::OnStart()
{
    // Inventory::OnStart reads the same stored value, so both totals begin equal whichever
    // component starts first.
    const SaveManager* save = SaveManager::Instance();
    m_NumberofCollectedPassenger = save ? save->LevelProgress() : 0;
}

void GameManager::SetNumberofCollectedPassenger(int value)
{
    m_NumberofCollectedPassenger = value;
    // With a goal of 30, a total of 29 is saved and 30 goes on to the win. The winning total is
    // not saved: the win handler stores 0 for the next level, and a later write here would undo
    // that.
    if (value < m_NumberofPassengerToPassLevel)
    {
        if (SaveManager* save = SaveManager::Instance()) save->SetLevelProgress(value);
        return;
    }
    // Passengers can keep scoring past the goal; the latch stops a second win.
    if (isWinEventRaised) return;
    // Listeners (the inventory's win handler among them) run inside the raise.
    if (LevelCompleteEvent* win = m_WinEvent.Get())
        win->Raise();
    else
        engine::Log::Error("GameManager on \"" + GetObject().Name() +
                           "\" reached its goal but has no m_WinEvent: the level does not complete");
    StartRoutine(PlayParticleByDelay());
    isWinEventRaised = true;
}

void GameManager::SetOnStationTrain(TrainController* train)
{
    onStationTrain.Reset(train);
}

void GameManager::StationAlarm()
{
    UIManager* ui = UIManager::Existing();
    // Looked up afresh at each alarm, and emptied when there is no UI manager.
    inGamePanel.Reset(ui ? ui->GetView<InGameUI>() : nullptr);
    if (InGameUI* panel = inGamePanel.Get()) panel->ShowNotificationButton();
    // The new satisfaction is drawn between 30 and 40 and does not depend on the stored one.
    if (SaveManager* save = SaveManager::Instance())
        save->SetSatisfaction(engine::Random::Range(k_AlarmSatisfactionMin, k_AlarmSatisfactionMax));
}

void GameManager::ChangeStation()
{
    // A load that is pending or done blocks another; only a failed one may be tried again.
    if (m_stationChange && !m_stationChange->Failed()) return;
    engine::SceneManager& scenes = engine::SceneManager::Current();
    const int active = scenes.GetActiveScene().BuildIndex();
    if (active != k_FirstStation && active != k_SecondStation)
    {
        engine::Log::Warning("GameManager: no station change from \"" + scenes.GetActiveScene().Name() +
                             "\", which is not a station");
        return;
    }
    // The sum minus the current index gives the other station: 1 + 2 - 1 = 2, and 1 + 2 - 2 = 1.
    m_stationChange = scenes.LoadSceneAsync(k_FirstStation + k_SecondStation - active);
}

void GameManager::PlayWinParticles()
{
    for (const auto& particles : m_WinParticles)
        if (particles) particles->Play();
}

// The burst comes two seconds after the win, one second before Inventory opens the level-complete
// screen.
engine::Routine GameManager::PlayParticleByDelay()
{
    co_await engine::WaitSeconds{k_WinParticlesDelay};
    PlayWinParticles();
}

void GameManager::Register(engine::Registry& r)
{
    r.Component<GameManager>("GameManager")
        .Field("m_MissionCreator", &GameManager::m_MissionCreator)
        .Field("trainSpawner", &GameManager::trainSpawner)
        .Field("m_NumberofPassengerToPassLevel", &GameManager::m_NumberofPassengerToPassLevel)
        .Range(1, k_MaxGoal)
        .Field("m_WinEvent", &GameManager::m_WinEvent)
        .Field("m_WinParticles", &GameManager::m_WinParticles)
        .Method("StationAlarm", &GameManager::StationAlarm)
        .Method("ChangeStation", &GameManager::ChangeStation)
        .Method("PlayWinParticles", &GameManager::PlayWinParticles);
}

} // namespace game
