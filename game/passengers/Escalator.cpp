/*
 * Keeps the step animation matched to the ride speed. A broadcast through the shared list only
 * stores the new speed; the next update sees the difference and rescales the animation.
 */
#include "game/passengers/Escalator.h"

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/Transform.h"
#include "engine/data/Registry.h"

namespace game
{

void Escalator::OnStart()
{
    Currentspeed = speed;
    m_updateSpeedId = updateSpeed.Add(this, [this](float newSpeed) { UpdateSpeed(newSpeed); });
    animation->SetSpeed(Currentspeed);
}

void Escalator::OnUpdate()
{
    if (Currentspeed == speed) return;
    // Scales by the ratio of new to old speed: an animation at 2 goes to 3 when speed rises from 2
    // to 3. The old speed must not be zero, as it is the divisor.
    animation->SetSpeed(animation->Speed() * speed / Currentspeed);
    Currentspeed = speed;
}

void Escalator::OnDestroy()
{
    // The list outlives the scene; a gone escalator must never be called.
    updateSpeed.Remove(m_updateSpeedId);
}

void Escalator::UpdateSpeed(float newSpeed)
{
    speed = newSpeed;
}

engine::Vector3 Escalator::GetFirstStepPosition() const
{
    return firstStep->Position();
}

void Escalator::Register(engine::Registry& r)
{
    r.Component<Escalator>("Escalator")
        .Field("spawnPoint", &Escalator::spawnPoint).Required()
        .Field("endPoint", &Escalator::endPoint).Required()
        .Field("speed", &Escalator::speed)
        .Field("animation", &Escalator::animation).Required()
        .Field("firstStep", &Escalator::firstStep).Required();
}

} // namespace game
