#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine
{
class Registry;
}

namespace game
{

class UnlockableObject;

// The station's unlockable objects in unlock order and the one being unlocked now (the mission).
// Missions run only in the first two levels played; objects already unlocked are passed over.
class MissionCreator : public engine::Component
{
public:
    // Missions are offered while the stored level counter is at most this.
    static constexpr int k_LastLevelWithMissions = 2;

    std::vector<engine::Ref<UnlockableObject>> m_UnlockableObjects;
    // None when there is no mission.
    engine::Ref<UnlockableObject> m_ObjectToUnlock;
    int objectIndex = 0;

    UnlockableObject* ObjectToUnlock() const { return m_ObjectToUnlock.Get(); }
    // Called at each unlock: the next entry still locked becomes the mission.
    void GetNextObjectToUnlock();
    // One step of progress on the mission; nothing without one.
    void UpdateMissionState(float amount);

    static void Register(engine::Registry& r);

protected:
    void OnStart() override;

private:
    // From `from` on, the first entry still locked becomes the mission; false past the list.
    bool SelectFrom(int from);
};

} // namespace game
