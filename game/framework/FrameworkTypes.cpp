/*
 * Hands the scene-data registry the framework's enums, events, pool types, services and records,
 * one call each, in an order that puts building blocks ahead of what uses them.
 */
#include "game/framework/FrameworkTypes.h"

#include "game/framework/AbstractGameEvent.h"
#include "game/framework/AudioManager.h"
#include "game/framework/GenericGameEventListener.h"
#include "game/framework/LevelCompleteEvent.h"
#include "game/framework/ObjectType.h"
#include "game/framework/PoolInitializer.h"
#include "game/framework/PoolObjectDef.h"
#include "game/framework/SaveManager.h"
#include "game/framework/ScoreEvent.h"
#include "game/framework/SoundID.h"
#include "game/framework/SoundIDClipPair.h"
#include "game/framework/TutorialEvent.h"

namespace game
{

void RegisterFrameworkTypes(engine::Registry& r)
{
    RegisterSoundID(r);
    RegisterObjectType(r);
    // Bases before the kinds that repeat their fields.
    AbstractGameEvent::Register(r);
    ScoreEvent::Register(r);
    TutorialEvent::Register(r);
    LevelCompleteEvent::Register(r);
    GenericGameEventListener::Register(r);
    PoolObjectDef::Register(r);
    PoolInitializer::Register(r);
    SaveManager::Register(r);
    // Goes in before AudioManager, whose m_Sounds is a vector of these pairs.
    SoundIDClipPair::Register(r);
    AudioManager::Register(r);
}

} // namespace game
