/*
 * Plays the unlock of an extra train and records it. UnlockObject makes a display train, animates
 * it away and, when it arrives, asks the spawner for a real one; the stored train count rises at
 * once. At scene start CheckForUnlock only hides an object already unlocked, since running the
 * unlock again would count the train twice.
 */
#include "game/level/TrainUnlock.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Registry.h"
#include "engine/tween/Tween.h"
#include "game/framework/SaveManager.h"
#include "game/trains/TrainSpawner.h"

namespace game
{

void TrainUnlock::UnlockObject()
{
    engine::Transform& here = GetTransform();
    if (const engine::ObjectTemplate* source = m_OriginalTemplate.Get())
    {
        engine::SceneObject* train =
            engine::SceneObject::Instantiate(*source, here.Position(), here.Rotation(), nullptr);
        TrainSpawner* spawner = TrainSpawner::Instance();
        if (train)
        {
            engine::Transform& t = train->GetTransform();
            engine::Tween::Scale(t, engine::Vector3::Zero(), k_GrowTime)
                .SetEase(engine::Ease::InOutElastic)
                .From();
            if (spawner)
                engine::Tween::MoveX(t, spawner->m_EndDestinationX, k_DepartTime)
                    .SetDelay(k_DepartDelay)
                    .OnComplete(
                        []
                        {
                            // The spawner is looked up again on arrival instead of being captured,
                            // as it may be gone by then.
                            if (TrainSpawner* line = TrainSpawner::Instance()) line->AddNewTrain();
                        });
        }
        if (!spawner)
            engine::Log::Error("TrainUnlock on \"" + GetObject().Name() +
                               "\": no train spawner in the scene to add the unlocked train to");
    }
    else
    {
        engine::Log::Error("TrainUnlock on \"" + GetObject().Name() + "\" has no m_OriginalTemplate");
    }
    if (m_LockedObject) m_LockedObject->SetActive(false);
    // Stored without waiting for the animation, so leaving the scene while the train departs does
    // not lose it.
    if (SaveManager* save = SaveManager::Instance()) save->SetNumberOfTrains(save->NumberOfTrains() + 1);
}

void TrainUnlock::CheckForUnlock()
{
    if (isUnlocked()) GetObject().SetActive(false);
}

void TrainUnlock::Register(engine::Registry& r)
{
    r.Component<TrainUnlock>("TrainUnlock")
        .Base<UnlockableObject>()
        .Field("m_OriginalTemplate", &TrainUnlock::m_OriginalTemplate);
}

} // namespace game
