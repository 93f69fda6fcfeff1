/*
 * Runs the end of the tutorial. OnStart finds the panel, binds the handlers, clears the boarding
 * channel and installs the hook through which boarding wagons hide the panel. The first boarding
 * event then stops the spawner, shows the closing panel and stores the tutorial as passed. The
 * m_tutorialEnded flag ties the two paths together: once set, further events are ignored and the
 * hook no longer hides anything.
 */
#include "game/level/TutorialInventory.h"

#include "engine/core/Log.h"
#include "engine/data/Registry.h"
#include "engine/storage/KeyValueStore.h"
#include "game/framework/SaveManager.h"
#include "game/level/GameManager.h"
#include "game/trains/TrainSpawner.h"
#include "game/trains/TutorialPanelHook.h"
#include "game/ui/TutorialPanel.h"
#include "game/ui/UIManager.h"

namespace game
{

void TutorialInventory::OnStart()
{
    UIManager* ui = UIManager::Existing();
    m_TutorialPanel.Reset(ui ? ui->GetView<TutorialPanel>() : nullptr);
    m_CharacterToTrainEventListener.EventHandler = [this] { OnEnterCharacterToTrain(); };
    m_DragTutorialEventListener.EventHandler = [this] { OnDragTutorial(); };
    // The channel asset outlives the scene and keeps the count of an earlier visit.
    if (AbstractGameEvent* boarding = m_CharacterToTrainEventListener.m_Event.Get())
        boarding->Reset();
    else
        engine::Log::Error("TutorialInventory on \"" + GetObject().Name() +
                           "\" has no boarding channel: the tutorial cannot end");
    // Boarding wagons hide the panel through the hook. Once the tutorial has ended a late boarding
    // (a group split over two wagons) must not take the panel, and its pending closing part, away.
    TutorialPanelHook::Set(
        [self = engine::Ref<TutorialInventory>(this)]
        {
            // The hook holds a Ref instead of a plain this, so a call made once the component is
            // gone does nothing.
            if (!self || self->m_tutorialEnded) return;
            if (TutorialPanel* panel = self->m_TutorialPanel.Get()) panel->Hide();
        });
    m_ownsHook = true;
}

void TutorialInventory::OnEnable()
{
    m_CharacterToTrainEventListener.Subscribe();
    m_DragTutorialEventListener.Subscribe();
}

void TutorialInventory::OnDisable()
{
    m_CharacterToTrainEventListener.Unsubscribe();
    m_DragTutorialEventListener.Unsubscribe();
}

void TutorialInventory::OnDestroy()
{
    // An instance destroyed before its OnStart never set the hook, and must not clear one that
    // another instance installed.
    if (m_ownsHook) TutorialPanelHook::Set(nullptr);
}

void TutorialInventory::OnEnterCharacterToTrain()
{
    if (m_tutorialEnded) return;
    // Set before the panel is shown, so a boarding that calls the hook from here on cannot hide
    // it.
    m_tutorialEnded = true;
    GameManager* level = GameManager::Instance();
    // The spawner assigned to the level manager wins; the singleton is the fallback when there is
    // no manager or its field is empty.
    TrainSpawner* spawner =
        level && level->trainSpawner ? level->trainSpawner.Get() : TrainSpawner::Instance();
    if (spawner) spawner->stopSpawn = true;
    if (TutorialPanel* panel = m_TutorialPanel.Get())
    {
        // An earlier boarding may have hidden the panel through the hook, so it is shown again
        // before its closing part starts.
        panel->Show();
        panel->ShowEndTutorialPanel();
    }
    if (SaveManager* save = SaveManager::Instance())
    {
        // Groups both writes, so the tutorial is not stored as passed without its satisfaction
        // value.
        engine::KeyValueStore::Transaction batch(engine::KeyValueStore::Current());
        save->SetTutorial(1);
        save->SetSatisfaction(k_SatisfactionAfterTutorial);
    }
}

void TutorialInventory::Register(engine::Registry& r)
{
    r.Component<TutorialInventory>("TutorialInventory")
        .Field("m_CharacterToTrainEventListener", &TutorialInventory::m_CharacterToTrainEventListener)
        .Field("m_DragTutorialEventListener", &TutorialInventory::m_DragTutorialEventListener)
        .Method("OnDragTutorial", &TutorialInventory::OnDragTutorial);
}

} // namespace game
