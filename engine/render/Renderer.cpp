/*
 * Keeps the RenderWorld's list in step with a renderer's enabled state; disabling tolerates a
 * runtime without a RenderWorld.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderWorld.h"

namespace engine
{

void Renderer::OnEnable()
{
    Runtime::Current().Module<RenderWorld>().AddRenderer(*this);
}

void Renderer::OnDisable()
{
    if (auto* world = Runtime::Current().FindModule<RenderWorld>()) world->RemoveRenderer(*this);
}

} // namespace engine
