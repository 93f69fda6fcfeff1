/*
 * Throws passengers that touch the trigger in one fixed world direction, whatever side they were
 * hit from.
 */
#include "game/trains/TrainColliderDetection.h"

#include "engine/data/Registry.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "game/passengers/CharacterStateMachine.h"

namespace game
{

namespace
{
// Towards -X, the way the train travels, and up.
const engine::Vector3 k_KnockDirection{-1, 1, 0};
constexpr float k_KnockForce = 400;
} // namespace

void TrainColliderDetection::OnTriggerEnter(engine::Collider& other)
{
    if (!other.CompareTag("PeopleBody")) return;
    // The tag alone is not enough: a tagged body without a CharacterStateMachine on the same
    // object is left alone.
    if (auto* people = other.GetComponent<CharacterStateMachine>())
        people->Thrown(k_KnockDirection, k_KnockForce, false);
}

void TrainColliderDetection::Register(engine::Registry& r)
{
    r.Component<TrainColliderDetection>("TrainColliderDetection");
}

} // namespace game
