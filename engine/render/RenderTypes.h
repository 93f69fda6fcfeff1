#pragma once

namespace engine
{

class Registry;

/// Registers the render components, assets and enums for scene data: Camera, MeshFilter,
/// MeshRenderer, LineRenderer, TrailRenderer, ParticleBurst, Light, AmbientLight, Material,
/// Texture and PrimitiveType.
void RegisterRenderTypes(Registry& r);

} // namespace engine
