/*
 * Turns trigger contacts into passenger events: a wagon is reported to the owning passenger, and a
 * bystander is thrown. Held and flying are stored separately and combined on each change, so
 * either may change first.
 */
#include "game/passengers/CollisionChecker.h"

#include "engine/core/Random.h"
#include "engine/data/Registry.h"
#include "engine/physics/Collider.h"
#include "game/passengers/CharacterStateMachine.h"
#include "game/trains/WagonCollider.h"

namespace game
{

namespace
{
constexpr float k_KnockSideways = 0.1f;
constexpr float k_KnockUp = 0.7f;
constexpr float k_KnockForward = 0.05f;
constexpr float k_KnockForce = 200;
} // namespace

void CollisionChecker::OnCreate()
{
    // Both flags start false, so the sensor begins dormant.
    ApplyDormancy();
}

void CollisionChecker::SetHeld(bool held)
{
    m_held = held;
    ApplyDormancy();
}

void CollisionChecker::SetFlying(bool flying)
{
    m_flying = flying;
    ApplyDormancy();
}

void CollisionChecker::ApplyDormancy()
{
    // One flag is enough to keep the sensor awake: releasing a passenger already marked as flying
    // leaves it listening.
    if (auto* sensor = GetComponent<engine::Collider>()) sensor->SetDormant(!m_held && !m_flying);
}

void CollisionChecker::OnTriggerEnter(engine::Collider& other)
{
    CheckWagon(other);
    CheckBystander(other);
}

void CollisionChecker::CheckWagon(engine::Collider& other)
{
    if (!other.CompareTag("Train")) return;
    WagonCollider* wagon = other.GetComponent<WagonCollider>();
    if (!wagon) return;
    aI->OnEnterToWagon(wagon);
    wagon->PlayOnTrainJuicyEffect();
}

void CollisionChecker::CheckBystander(engine::Collider& other)
{
    if (!other.CompareTag("People")) return;
    CharacterStateMachine* bystander = other.GetComponent<CollisionChecker>()->aI.Get();
    // Only a held passenger knocks others over; flying alone does not. A bystander who is also
    // held is left alone.
    if (bystander->IsGrabbed() || !aI->IsGrabbed()) return;
    // Sideways stays within 0.1 against 0.7 upward, so bystanders go mainly up.
    const float sideways = engine::Random::Range(-k_KnockSideways, k_KnockSideways);
    bystander->Thrown({sideways, k_KnockUp, k_KnockForward}, k_KnockForce, false);
}

void CollisionChecker::Register(engine::Registry& r)
{
    r.Component<CollisionChecker>("CollisionChecker").Field("aI", &CollisionChecker::aI);
}

} // namespace game
