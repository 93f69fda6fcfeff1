#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine
{
class Registry;
}

namespace game
{

class CharacterStateMachine;

// The passenger's contact trigger: notices wagons, and knocks over bystanders while its passenger
// is held or flying.
class CollisionChecker : public engine::Component
{
public:
    // The passenger this trigger belongs to (not necessarily on this object).
    engine::Ref<CharacterStateMachine> aI;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Register(engine::Registry& r);

private:
    void CheckWagon(engine::Collider& other);
    void CheckBystander(engine::Collider& other);
};

} // namespace game
