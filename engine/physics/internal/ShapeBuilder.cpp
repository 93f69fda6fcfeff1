/*
 * Turns a collider's parameters and its object's scale into a Bullet shape held by the collider's
 * state. Build drops the old shape, notes what the new one is made from and sizes it by kind, with
 * the scale multiplied into the dimensions. Along with a shape goes its inner radius: that of a
 * ball fitting inside a box, sphere or capsule, and 0 for a mesh, which is only a surface.
 */
#include "engine/physics/internal/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/internal/ColliderState.h"

namespace engine::physics_detail
{

namespace
{

// Floor for half extents and radii, so a size or scale of zero still gives a shape with some
// volume: a flat box ends up 0.002 thick.
constexpr float k_MinExtent = 0.001f;

Vector3 Abs(const Vector3& v)
{
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Scale keeps its sign here, unlike in the other kinds, so a negative one mirrors the vertices.
void BuildMesh(const MeshCollider& mc, const Vector3& scale, ColliderState& state)
{
    auto data = std::make_unique<MeshData>();
    const std::size_t vcount = mc.vertices.size();
    // One or two indices left over at the end make no triangle and are passed over.
    for (std::size_t i = 0; i + 2 < mc.indices.size(); i += 3)
    {
        const std::uint32_t a = mc.indices[i], b = mc.indices[i + 1], c = mc.indices[i + 2];
        // Bullet reads vertices by index without checking, so a triangle pointing past the list is
        // dropped whole.
        if (a >= vcount || b >= vcount || c >= vcount) continue;
        data->indices.insert(data->indices.end(),
                             {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
    }
    if (data->indices.empty()) return;
    data->vertices.reserve(vcount * 3);
    for (const Vector3& v : mc.vertices)
        data->vertices.insert(data->vertices.end(), {v.x * scale.x, v.y * scale.y, v.z * scale.z});
    // The array only points into the two vectors, so they must be complete by now and not grow
    // afterwards. Moving the owning pointer into the state leaves them where they are.
    data->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(data->indices.size() / 3), data->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vcount), data->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    state.shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
    state.mesh = std::move(data);
    state.innerRadius = 0;
}

} // namespace

void ShapeBuilder::Build(const Collider& collider, const ShapeParams& params, const Vector3& scale,
                         ColliderState& state)
{
    // The shape goes before the mesh data, since a mesh shape refers to those arrays.
    state.shape.reset();
    state.mesh.reset();
    state.applied = params;
    state.appliedScale = scale;
    const Vector3 s = Abs(scale);
    switch (params.kind)
    {
    case ShapeKind::Box:
    {
        const Vector3 half = Abs(Vector3::Scale(params.size, s)) * 0.5f;
        const btVector3 h(std::max(half.x, k_MinExtent), std::max(half.y, k_MinExtent),
                          std::max(half.z, k_MinExtent));
        state.shape = std::make_unique<btBoxShape>(h);
        state.innerRadius = std::min({h.x(), h.y(), h.z()});
        break;
    }
    case ShapeKind::Sphere:
    {
        // A sphere cannot be squashed, so the largest axis counts: radius 0.5 at scale (1, 3, 2)
        // gives 1.5.
        const float r = std::max(std::fabs(params.radius) * std::max({s.x, s.y, s.z}), k_MinExtent);
        state.shape = std::make_unique<btSphereShape>(r);
        state.innerRadius = r;
        break;
    }
    case ShapeKind::Capsule:
    {
        // 0, 1 and 2 are x, y and z; the other two axes are found by wrapping round, so 2 gives 0
        // and 1.
        const int axis = params.direction;
        const float axial = s[axis];
        const float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        const float r = std::max(std::fabs(params.radius) * radial, k_MinExtent);
        // The height includes both caps, while Bullet wants only the part between their centres:
        // height 2 with radius 0.5 leaves 1. A height below the diameter leaves 0, which is a
        // sphere.
        const float cylinder = std::max(std::fabs(params.height) * axial - 2 * r, 0.0f);
        if (axis == 0)
            state.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 2)
            state.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        else
            state.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        state.innerRadius = r;
        break;
    }
    case ShapeKind::Mesh:
        if (const auto* mc = dynamic_cast<const MeshCollider*>(&collider)) BuildMesh(*mc, scale, state);
        break;
    }
}

} // namespace engine::physics_detail
