#pragma once
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveType.h"

namespace engine
{

/// Generates low-poly meshes; see PrimitiveType for where each shape sits.
class MeshPrimitives
{
public:
    /// The primitive `type` of `size` (an empty mesh for None).
    static Mesh Create(PrimitiveType type, const Vector3& size);

    /// Six faces with their own flat normals.
    static Mesh Box(const Vector3& size);
    /// One quad in the XZ plane facing +Y.
    static Mesh Plane(const Vector3& size);
    /// One quad in the XY plane facing -Z.
    static Mesh Quad(const Vector3& size);
    /// Smooth sides, flat caps; `segments` around.
    static Mesh Cylinder(const Vector3& size, int segments = 16);
    /// Two hemispheres joined by a cylinder; `rings` per hemisphere.
    static Mesh Capsule(const Vector3& size, int segments = 12, int rings = 4);
    /// Smooth ellipsoid from `rings` bands of `segments` quads.
    static Mesh Sphere(const Vector3& size, int segments = 16, int rings = 10);
    /// A figure of parts: legs, torso, arms, hands, head, nose, hair (four sub-meshes).
    static Mesh Humanoid(const Vector3& size);

    /// Number of sub-meshes the humanoid has.
    static constexpr int k_HumanoidSubMeshes = 4;
};

} // namespace engine
