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
    // Its rules matter only while the passenger is held or flying: otherwise the trigger stays
    // dormant and pairs with nothing but the awake triggers of held or flying passengers.
    void SetHeld(bool held);
    void SetFlying(bool flying);

    static void Register(engine::Registry& r);

protected:
    void OnCreate() override;

private:
    void CheckWagon(engine::Collider& other);
    void CheckBystander(engine::Collider& other);
    void ApplyDormancy();

    bool m_held = false;
    bool m_flying = false;
};

} // namespace game
