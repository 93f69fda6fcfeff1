/*
 * Single entry point that passes one registry to each type of the train subsystem in turn. A type
 * added to the subsystem needs its own call here, placed after whatever it builds on.
 */
#include "game/trains/TrainTypes.h"

#include "game/trains/GreenLight.h"
#include "game/trains/LightStatus.h"
#include "game/trains/MetroData.h"
#include "game/trains/RedLight.h"
#include "game/trains/SpawnMode.h"
#include "game/trains/TicketGate.h"
#include "game/trains/TrainColliderDetection.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainData.h"
#include "game/trains/TrainDoorController.h"
#include "game/trains/TrainLight.h"
#include "game/trains/TrainSpawner.h"
#include "game/trains/TutorialWagonCollider.h"
#include "game/trains/WagonCollider.h"
#include "game/trains/YellowLight.h"

namespace game
{

void RegisterTrainTypes(engine::Registry& r)
{
    // The enums go first, ahead of the components with fields of those types, such as spawnMode in
    // TrainSpawner.
    RegisterSpawnMode(r);
    RegisterLightStatus(r);
    TrainData::Register(r);
    // The base light before the kinds that repeat its fields.
    TrainLight::Register(r);
    GreenLight::Register(r);
    YellowLight::Register(r);
    RedLight::Register(r);
    TrainDoorController::Register(r);
    WagonCollider::Register(r);
    TrainColliderDetection::Register(r);
    TutorialWagonCollider::Register(r);
    TrainController::Register(r);
    TrainSpawner::Register(r);
    TicketGate::Register(r);
    MetroData::Register(r);
}

} // namespace game
