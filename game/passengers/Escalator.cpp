#include "game/passengers/Escalator.h"

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/Transform.h"
#include "engine/data/Registry.h"

namespace game
{

void Esclator::OnStart()
{
    Currentspeed = speed;
    m_udateSpeedId = udateSpeed.Add(this, [this](float newSpeed) { UpdateSpeed(newSpeed); });
    animation->SetSpeed(Currentspeed);
}

void Esclator::OnUpdate()
{
    if (Currentspeed == speed) return;
    animation->SetSpeed(animation->Speed() * speed / Currentspeed);
    Currentspeed = speed;
}

void Esclator::OnDestroy()
{
    // The list outlives the scene; a gone escalator must never be called.
    udateSpeed.Remove(m_udateSpeedId);
}

void Esclator::UpdateSpeed(float newSpeed)
{
    speed = newSpeed;
}

engine::Vector3 Esclator::GetFirstStepPosition() const
{
    return firstStep->Position();
}

void Esclator::Register(engine::Registry& r)
{
    r.Component<Esclator>("Esclator")
        .Field("spawnPoint", &Esclator::spawnPoint)
        .Field("endPoint", &Esclator::endPoint)
        .Field("speed", &Esclator::speed)
        .Field("animation", &Esclator::animation)
        .Field("firstStep", &Esclator::firstStep);
}

} // namespace game
