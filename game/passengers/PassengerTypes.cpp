/*
 * Gathers the registration of the passenger components in one call, so that scene data can name
 * them. Each class describes its own fields in its static Register, and this function fixes only
 * the order in which they run.
 */
#include "game/passengers/PassengerTypes.h"

#include "game/passengers/AISpawner.h"
#include "game/passengers/AiPhysicController.h"
#include "game/passengers/CharacterSpeakManager.h"
#include "game/passengers/CharacterStateMachine.h"
#include "game/passengers/CollisionChecker.h"
#include "game/passengers/EmotionManager.h"
#include "game/passengers/Escalator.h"
#include "game/passengers/PassengerOutfit.h"
#include "game/passengers/PopulationManager.h"
#include "game/passengers/RagdollPhysicsSettings.h"
#include "game/passengers/StateMachine.h"

namespace game
{

// A new field belongs in its class's Register; a new passenger component also needs a call here.
void RegisterPassengerTypes(engine::Registry& r)
{
    // The base before the passenger, which repeats its fields.
    StateMachine::Register(r);
    CharacterStateMachine::Register(r);
    AiPhysicController::Register(r);
    EmotionManager::Register(r);
    CharacterSpeakManager::Register(r);
    CollisionChecker::Register(r);
    PassengerOutfit::Register(r);
    RagdollPhysicsSettings::Register(r);
    Escalator::Register(r);
    PopulationManager::Register(r);
    AISpawner::Register(r);
}

} // namespace game
