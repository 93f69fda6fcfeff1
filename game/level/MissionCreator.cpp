/*
 * Chooses which locked object the player is working on and remembers its place in the list.
 * OnStart resumes from the stored index, UpdateMissionState passes progress to the chosen object,
 * and that object calls GetNextObjectToUnlock when it unlocks. The search only moves forward, and
 * whether an entry is still locked is asked of the entry itself.
 */
#include "game/level/MissionCreator.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Registry.h"
#include "game/framework/SaveManager.h"
#include "game/level/GameManager.h"
#include "game/level/UnlockableObject.h"

namespace game
{

namespace
{
// After the win the stored index already belongs to the next level.
bool LevelWon()
{
    const GameManager* level = GameManager::Instance();
    return level && level->isWinEventRaised;
}
} // namespace

void MissionCreator::OnStart()
{
    SaveManager* save = SaveManager::Instance();
    objectIndex = save ? save->ObjectToUnlockIndex() : 0;
    if (objectIndex < 0)
    {
        engine::Log::Warning("MissionCreator: stored mission index " + std::to_string(objectIndex) +
                             " is not an index; starting from the first object");
        objectIndex = 0;
    }
    m_ObjectToUnlock.Reset();
    // Levels 0 to 2 on the stored counter offer missions; at 3 the mission stays empty, as it does
    // without a save.
    if (!save || save->TotalLevel() > k_LastLevelWithMissions) return;
    SelectFrom(objectIndex);
}

bool MissionCreator::SelectFrom(int from)
{
    const int count = static_cast<int>(m_UnlockableObjects.size());
    for (objectIndex = from; objectIndex < count; ++objectIndex)
    {
        UnlockableObject* candidate = m_UnlockableObjects[static_cast<std::size_t>(objectIndex)].Get();
        // An object unlocked in an earlier level (or a missing entry) is no mission any more.
        if (!candidate || candidate->isOpen || candidate->isUnlocked()) continue;
        m_ObjectToUnlock.Reset(candidate);
        candidate->EnableCanvas();
        return true;
    }
    m_ObjectToUnlock.Reset();
    return false;
}

void MissionCreator::GetNextObjectToUnlock()
{
    const bool found = SelectFrom(objectIndex + 1);
    if (LevelWon()) return;
    // With three entries and entry 1 just unlocked, 2 is stored if it is still locked. Otherwise 0
    // is stored, and the next start searches from the top, skipping what is unlocked.
    if (SaveManager* save = SaveManager::Instance()) save->SetObjectToUnlockIndex(found ? objectIndex : 0);
}

void MissionCreator::UpdateMissionState(float amount)
{
    // This call can unlock the object and so replace m_ObjectToUnlock before it returns.
    if (UnlockableObject* mission = m_ObjectToUnlock.Get()) mission->UpdateProgressBar(amount);
}

void MissionCreator::Register(engine::Registry& r)
{
    r.Component<MissionCreator>("MissionCreator")
        .Field("m_UnlockableObjects", &MissionCreator::m_UnlockableObjects)
        .Method("GetNextObjectToUnlock", &MissionCreator::GetNextObjectToUnlock)
        .Method("UpdateMissionState", &MissionCreator::UpdateMissionState);
}

} // namespace game
