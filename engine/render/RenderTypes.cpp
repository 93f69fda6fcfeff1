/*
 * Gathers the registration of the rendering types behind one call, so that callers need not
 * include each type's header.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/AmbientLight.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/PrimitiveType.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

namespace engine
{

// Each type describes its own fields; this only passes the registry along. A new render type needs
// its header and a line here, or this call leaves it out.
void RegisterRenderTypes(Registry& r)
{
    RegisterPrimitiveType(r);
    Material::Register(r);
    Texture::Register(r);
    Camera::Register(r);
    MeshFilter::Register(r);
    MeshRenderer::Register(r);
    LineRenderer::Register(r);
    TrailRenderer::Register(r);
    ParticleBurst::Register(r);
    Light::Register(r);
    AmbientLight::Register(r);
    BlobShadow::Register(r);
}

} // namespace engine
