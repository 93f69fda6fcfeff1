#include "game/ambience/RockLight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game
{

void RockLight::OnStart()
{
    propertyBlock = EmissionBlock{};
    _renderer.Reset(GetComponent<engine::MeshRenderer>());
    if (_renderer && _renderer->SharedMaterial()) lightColor = _renderer->SharedMaterial()->BaseColor();
    TurnLightOn(false);
}

bool RockLight::Ready()
{
    if (_renderer && _renderer->SharedMaterial()) return true;
    // Content should not allow it (--validate checks the renderer); in play the rock stays dark.
    if (!m_warned)
        engine::Log::Warning("RockLight on \"" + GetObject().Name() +
                             "\": no mesh renderer with a material, the light stays dark");
    m_warned = true;
    return false;
}

void RockLight::WriteEmission(float intensity)
{
    propertyBlock.ReadFrom(*_renderer, 0);
    propertyBlock.SetColor(lightColor * intensity);
    propertyBlock.ApplyTo(*_renderer, 0);
}

void RockLight::TurnLightOn(bool isOn)
{
    if (Ready()) WriteEmission(isOn ? 3.0f : 0.0f);
}

void RockLight::OnCollisionEnter(const engine::Collision&)
{
    if (Ready()) StartRoutine(TurnOnSlowly());
}

engine::Routine RockLight::TurnOnSlowly()
{
    float intensity = 0, target = 1, direction = 1;
    while (std::fabs(intensity - target) > k_EndWindow)
    {
        if (intensity > 0.5f)
        {
            target = 0;
            direction = -1;
        }
        intensity += engine::Time::DeltaTime() * direction;
        // A long frame can step the fade past the end window: it ends there all the same, and
        // the glow never goes below dark.
        const bool faded = direction < 0 && intensity <= k_EndWindow;
        if (faded) intensity = std::max(intensity, 0.0f);
        if (_renderer) WriteEmission(intensity);
        if (faded) co_return;
        co_await engine::WaitFrame{};
    }
}

void RockLight::Register(engine::Registry& r)
{
    r.Component<RockLight>("RockLight").Requires("MeshRenderer");
}

} // namespace game
