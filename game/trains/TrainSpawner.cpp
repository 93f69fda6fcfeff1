/*
 * Keeps a station supplied with trains by moving them between a parked and an in-use list. OnStart
 * settles the count, creates the trains and sends the first one out after a second. From then on
 * each train that reaches the end of the line raises OnTrainLeaveStation, which dispatches the
 * next, and then returns itself to the parked list. A slot index ties a train to its spawn point
 * and its data.
 */
#include "game/trains/TrainSpawner.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Registry.h"
#include "game/framework/SaveManager.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainData.h"

namespace game
{

namespace
{
// Every run starts here, whatever the parking place.
constexpr float k_EntryX = 80;

// Removes one entry at most and does nothing if the item is absent. When the only train is reused
// it stands in usingTrains twice for a moment, and one entry has to remain.
template <class T> void EraseFirst(std::vector<engine::Ref<T>>& list, const T* item)
{
    auto it =
        std::find_if(list.begin(), list.end(), [item](const engine::Ref<T>& r) { return r.Get() == item; });
    if (it != list.end()) list.erase(it);
}
} // namespace

void TrainSpawner::OnCreate()
{
    s_Instance = this;
}

void TrainSpawner::OnStart()
{
    // Without a progress store in the scene the scene's own count stands.
    if (SaveManager* save = SaveManager::Instance()) m_NumberOfTrains = save->NumberOfTrains();
    // Must come before InstantiateTrains, which uses the count as slot indices without checking
    // it.
    m_NumberOfTrains = ClampedTrainCount(m_NumberOfTrains);
    m_leaveHandler =
        OnTrainLeaveStation.Add(this, [self = engine::Ref<TrainSpawner>(this)] { self->RunNewTrain(); });
    InstantiateTrains();
    StartRoutine(StartFirstSpawn());
}

void TrainSpawner::OnDestroy()
{
    // The callback list is static and outlives this spawner, so its handler has to be taken out
    // here.
    OnTrainLeaveStation.Remove(m_leaveHandler);
}

void TrainSpawner::InstantiateTrains()
{
    // Trains move between the two lists at every departure, and unlocks add trains up to the
    // slot count: room for all of them in each.
    unUsedTrains.reserve(static_cast<std::size_t>(SlotCount()));
    usingTrains.reserve(static_cast<std::size_t>(SlotCount()));
    for (int i = 0; i < m_NumberOfTrains; ++i)
        if (TrainController* train = CreateTrainAt(i)) unUsedTrains.emplace_back(train);
}

engine::Routine TrainSpawner::StartFirstSpawn()
{
    co_await engine::WaitSeconds{1};
    Dispatch();
}

void TrainSpawner::RunNewTrain()
{
    // This breaks the chain: later dispatches come only from a train leaving, so clearing the flag
    // afterwards does not send one out by itself.
    if (stopSpawn) return;
    Dispatch();
}

TrainController* TrainSpawner::SelectRandomTrainFromUnusedTrains()
{
    // With nothing parked, the train longest in use goes again; null means there are no trains at
    // all.
    if (unUsedTrains.empty()) return usingTrains.empty() ? nullptr : usingTrains.front().Get();
    // The upper bound has to be exclusive: with 3 parked trains, k may be 0, 1 or 2.
    const int k = engine::Random::Range(0, static_cast<int>(unUsedTrains.size()));
    return unUsedTrains[k].Get();
}

void TrainSpawner::AddToUsingTrainList(TrainController* usingTrain)
{
    usingTrains.emplace_back(usingTrain);
    EraseFirst(unUsedTrains, usingTrain);
}

void TrainSpawner::AddtoUnusedList(TrainController* train)
{
    unUsedTrains.emplace_back(train);
    EraseFirst(usingTrains, train);
}

void TrainSpawner::SpawnNewTrain(TrainController* train)
{
    engine::Transform& t = train->GetTransform();
    engine::Vector3 p = t.Position();
    // Only x changes, so the train keeps the y and z of its own spawn point.
    p.x = k_EntryX;
    t.SetPosition(p);
    train->InitTrain(this);
}

void TrainSpawner::AddNewTrain()
{
    const int k = static_cast<int>(unUsedTrains.size());
    if (k >= SlotCount())
    {
        engine::Log::Warning("TrainSpawner: no spawn point or train data for train slot " +
                             std::to_string(k) + "; the new train is not added");
        return;
    }
    if (TrainController* train = CreateTrainAt(k)) unUsedTrains.emplace_back(train);
}

int TrainSpawner::SlotCount() const
{
    // The shorter list decides: 4 spawn points and 3 data assets give 3 slots.
    return static_cast<int>(std::min(spawnPoints.size(), trainsData.size()));
}

int TrainSpawner::ClampedTrainCount(int stored) const
{
    const int slots = SlotCount();
    // With 4 slots, 0 becomes 1 and 6 becomes 4. With no slots the lower bound drops to 0 as well,
    // since clamp needs its low bound not to exceed the high one.
    const int count = std::clamp(stored, std::min(1, slots), slots);
    if (count != stored)
        engine::Log::Warning("TrainSpawner: " + std::to_string(stored) + " trains asked for, " +
                             std::to_string(slots) + " train slots in the scene; using " +
                             std::to_string(count));
    return count;
}

// The slot must be below SlotCount, as it indexes both lists. Null means a missing prefab, spawn
// point or TrainController, and callers then add nothing.
TrainController* TrainSpawner::CreateTrainAt(int slot)
{
    if (!trainPrefab || !spawnPoints[slot]) return nullptr;
    engine::SceneObject* obj = engine::SceneObject::Instantiate(*trainPrefab);
    TrainController* train = obj ? obj->GetComponent<TrainController>() : nullptr;
    if (!train) return nullptr;
    train->GetTransform().SetPosition(spawnPoints[slot]->Position());
    // Has to be set before the train's OnStart, which copies the lamp durations from it.
    train->SetTrainData(trainsData[slot].Get());
    return train;
}

void TrainSpawner::Dispatch()
{
    TrainController* train = SelectRandomTrainFromUnusedTrains();
    if (!train) return;
    // Listed as in use before it starts, so that it is no longer among the parked trains to choose
    // from.
    AddToUsingTrainList(train);
    SpawnNewTrain(train);
}

void TrainSpawner::Register(engine::Registry& r)
{
    r.Component<TrainSpawner>("TrainSpawner")
        .Field("m_NumberOfTrains", &TrainSpawner::m_NumberOfTrains)
        .Field("minDestinationX", &TrainSpawner::minDestinationX)
        .Field("maxDestinationX", &TrainSpawner::maxDestinationX)
        .Field("m_EndDestinationX", &TrainSpawner::m_EndDestinationX)
        .Field("trainPrefab", &TrainSpawner::trainPrefab)
        .Field("spawnPoints", &TrainSpawner::spawnPoints)
        .Field("trainsData", &TrainSpawner::trainsData).Required()
        .Field("stopSpawn", &TrainSpawner::stopSpawn)
        .Field("spawnMode", &TrainSpawner::spawnMode);
}

} // namespace game
