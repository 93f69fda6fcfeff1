#pragma once
#include <cstdint>

namespace engine
{

class Registry;

/// Shapes a MeshFilter can generate. Each fills the box `size` centred on the origin, except the
/// humanoid, which stands on the origin facing +Z and is a figure 1 unit tall scaled by `size`.
enum class PrimitiveType : std::uint8_t
{
    None,     ///< no generated mesh (a file or code gives it)
    Box,      ///< six flat faces
    Plane,    ///< horizontal, facing +Y, size.x by size.z
    Quad,     ///< vertical, facing -Z (towards a camera looking along +Z), size.x by size.y
    Cylinder, ///< along Y, flat caps
    Capsule,  ///< along Y, diameter max(size.x, size.z), height size.y (at least the diameter)
    Sphere,   ///< ellipsoid filling the box
    Humanoid, ///< sub-meshes: 0 top, 1 skin, 2 legs, 3 hair
};

/// Scene-data registration of PrimitiveType (stored by name).
void RegisterPrimitiveType(Registry& r);

} // namespace engine
