/*
 * The strip starts dim, turns bright on a collision and goes dim again after onTime. TurnLightOn
 * does each change by writing a scaled lightColor into propertyBlock and applying that to the
 * cached renderer.
 */
#include "game/ambience/NeonLight.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Registry.h"
#include "engine/render/MeshRenderer.h"

namespace game
{
namespace
{
constexpr float k_Bright = 30;
constexpr float k_Dim = 0.5f;
} // namespace

void NeonLight::OnStart()
{
    propertyBlock = EmissionBlock{};
    // The renderer must be cached before the first TurnLightOn, which otherwise warns and leaves
    // the strip dark.
    _renderer.Reset(GetComponent<engine::MeshRenderer>());
    TurnLightOn(false);
}

void NeonLight::TurnLightOn(bool isOn)
{
    if (!_renderer)
    {
        // Content should not allow it (--validate says so); in play the strip just stays dark.
        if (!m_warned)
            engine::Log::Warning("NeonLight on \"" + GetObject().Name() +
                                 "\": no mesh renderer, the light stays dark");
        m_warned = true;
        return;
    }
    // A colour component of 0.2 becomes 6 when on and 0.1 when off.
    propertyBlock.SetColor(lightColor * (isOn ? k_Bright : k_Dim));
    propertyBlock.ApplyTo(*_renderer, 0);
}

void NeonLight::OnCollisionEnter(const engine::Collision&)
{
    TurnLightOn(true);
    StartRoutine(TurnOff());
}

engine::Routine NeonLight::TurnOff()
{
    co_await onTime;
    TurnLightOn(false);
}

void NeonLight::Register(engine::Registry& r)
{
    r.Component<NeonLight>("NeonLight").Requires("MeshRenderer").Field("lightColor", &NeonLight::lightColor);
}

} // namespace game
