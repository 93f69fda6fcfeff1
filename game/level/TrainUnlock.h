#pragma once
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "game/level/UnlockableObject.h"

namespace game
{

// An extra train: at the unlock a display train grows where this object stands, rolls off to the
// end of the line and the spawner adds a real train to the line.
class TrainUnlock : public UnlockableObject
{
public:
    static constexpr float k_GrowTime = 0.5f;
    static constexpr float k_DepartDelay = 2;
    static constexpr float k_DepartTime = 1;

    // The display train made at the unlock.
    engine::Ref<engine::ObjectTemplate> m_OriginalTemplate;

    void UnlockObject() override;
    // An extra train unlocked before already belongs to the stored train count: hide this object.
    void CheckForUnlock() override;

    static void Register(engine::Registry& r);
};

} // namespace game
