#include "game/level/LevelTypes.h"

#include "game/level/GameManager.h"

namespace game
{

void RegisterLevelTypes(engine::Registry& r)
{
    GameManager::Register(r);
}

} // namespace game
