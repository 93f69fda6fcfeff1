/*
 * Shows a lamp as lit or dark by writing its emission colour to the renderer.
 */
#include "game/trains/TrainLight.h"

#include "engine/data/Registry.h"
#include "engine/render/MeshRenderer.h"
#include "game/trains/TrainController.h"

namespace game
{

namespace
{
constexpr float k_OnIntensity = 30;
}

void TrainLight::OnStart()
{
    propertyBlock = EmissionBlock{};
    // Lamps start dark. The call is virtual, so an override in a derived lamp runs here too.
    TurnOff();
}

void TrainLight::TurnOn()
{
    propertyBlock.SetColor(onColor * k_OnIntensity);
    // A lamp without a renderer still drives the train; it just shows nothing.
    if (renderer) propertyBlock.ApplyToAll(*renderer);
}

void TrainLight::TurnOff()
{
    // Keeps the block in step even when there is no renderer to show it.
    propertyBlock.SetColor(onColor * 0.0f);
    if (renderer) propertyBlock.ApplyToAll(*renderer);
}

void TrainLight::Register(engine::Registry& r)
{
    r.Component<TrainLight>("TrainLight")
        .Field("renderer", &TrainLight::renderer)
        .Field("onColor", &TrainLight::onColor);
}

} // namespace game
