/*
 * Keeps a light listed in the RenderWorld while it is enabled and derives its direction from the
 * transform.
 */
#include "engine/render/Light.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/Registry.h"
#include "engine/render/RenderWorld.h"

namespace engine
{

Vector3 Light::Direction() const
{
    return GetTransform().Forward().Normalized();
}

void Light::OnEnable()
{
    Runtime::Current().Module<RenderWorld>().AddLight(*this);
}

void Light::OnDisable()
{
    // Unlike OnEnable, this copes with a missing RenderWorld: there is then no list to leave.
    if (auto* world = Runtime::Current().FindModule<RenderWorld>()) world->RemoveLight(*this);
}

void Light::Register(Registry& r)
{
    r.Component<Light>("Light").Field("color", &Light::m_color).Field("intensity", &Light::m_intensity);
}

} // namespace engine
