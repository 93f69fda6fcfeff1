/*
 * Registers the level flow's components in one call, so that scene data can name them and their
 * fields.
 */
#include "game/level/LevelTypes.h"

#include "game/level/GameManager.h"
#include "game/level/Inventory.h"
#include "game/level/MissionCreator.h"
#include "game/level/TrainUnlock.h"
#include "game/level/TutorialInventory.h"
#include "game/level/UnlockableObject.h"

namespace game
{

void RegisterLevelTypes(engine::Registry& r)
{
    GameManager::Register(r);
    Inventory::Register(r);
    MissionCreator::Register(r);
    // Registered ahead of TrainUnlock, which names it as its base.
    UnlockableObject::Register(r);
    TrainUnlock::Register(r);
    TutorialInventory::Register(r);
}

} // namespace game
