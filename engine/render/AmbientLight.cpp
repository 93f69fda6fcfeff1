/*
 * Enters the light in the RenderWorld while it is enabled and names its two colour fields for
 * scene data.
 */
#include "engine/render/AmbientLight.h"

#include "engine/core/Runtime.h"
#include "engine/data/Registry.h"
#include "engine/render/RenderWorld.h"

namespace engine
{

void AmbientLight::OnEnable()
{
    Runtime::Current().Module<RenderWorld>().AddAmbient(*this);
}

void AmbientLight::OnDisable()
{
    // FindModule can come back null, and then there is no list to leave.
    if (auto* world = Runtime::Current().FindModule<RenderWorld>()) world->RemoveAmbient(*this);
}

void AmbientLight::Register(Registry& r)
{
    r.Component<AmbientLight>("AmbientLight")
        .Field("skyColor", &AmbientLight::m_skyColor)
        .Field("groundColor", &AmbientLight::m_groundColor);
}

} // namespace engine
