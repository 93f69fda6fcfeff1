/*
 * Generates each shape in code, by one of two routes. Flat shapes are put together from quads,
 * while round ones describe an outline that Lathe turns about the Y axis and are then stretched to
 * the requested size. The humanoid joins such shapes with Mesh::Append, one sub-mesh per kind of
 * part. Winding and normals are fixed by the order of edges and outline points, so reordering them
 * turns faces inside out.
 */
#include "engine/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

namespace engine
{
namespace
{

// Growing vertex and index lists; turned into a Mesh at the end.
struct Builder
{
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<std::uint32_t> indices;

    std::uint32_t Vertex(const Vector3& p, const Vector3& n)
    {
        positions.push_back(p);
        normals.push_back(n);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
    {
        indices.insert(indices.end(), {a, b, c});
    }
    // A flat quad around `centre` whose corners wind counter-clockwise about n = cross(u, v).
    void Quad(const Vector3& centre, const Vector3& u, const Vector3& v)
    {
        // u and v are half edges, so the quad measures 2u by 2v. All four corners share one
        // normal, which keeps the face flat when lit.
        const Vector3 n = Vector3::Cross(u, v).Normalized();
        const std::uint32_t a = Vertex(centre - u - v, n), b = Vertex(centre + u - v, n);
        const std::uint32_t c = Vertex(centre + u + v, n), d = Vertex(centre - u + v, n);
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Moves the lists out, so a builder serves for one mesh. The result has a single sub-mesh.
    Mesh Build()
    {
        Mesh m;
        m.SetPositions(std::move(positions));
        m.SetNormals(std::move(normals));
        m.SetIndices(std::move(indices));
        return m;
    }
};

// One point of a surface of revolution about Y: radius, height and the normal in the (r, y) plane.
struct ProfilePoint
{
    float radius, y, normalR, normalY;
};

// Sweeps a profile, listed from the top down along the outside, around Y. Points of radius 0 are
// poles (one vertex); bands between points at the same place (a crease) add no triangles.
Mesh Lathe(const std::vector<ProfilePoint>& profile, int segments)
{
    Builder b;
    // Index of the first vertex of each profile point. Poles add one vertex and rings add one per
    // segment, so the offsets cannot be computed from k alone.
    std::vector<std::uint32_t> firstOf(profile.size());
    for (std::size_t k = 0; k < profile.size(); ++k)
    {
        const ProfilePoint& p = profile[k];
        firstOf[k] = static_cast<std::uint32_t>(b.positions.size());
        if (p.radius <= 0)
        {
            b.Vertex({0, p.y, 0}, Vector3{0, p.normalY, 0}.Normalized());
            continue;
        }
        for (int s = 0; s < segments; ++s)
        {
            // The last step stops short of the full turn: 4 segments give 0, 90, 180 and 270
            // degrees. The triangles close the ring by wrapping back to its first vertex.
            const float a = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(a), sn = std::sin(a);
            b.Vertex({p.radius * c, p.y, p.radius * sn},
                     Vector3{p.normalR * c, p.normalY, p.normalR * sn}.Normalized());
        }
    }
    const auto segs = static_cast<std::uint32_t>(segments);
    for (std::size_t k = 0; k + 1 < profile.size(); ++k)
    {
        const ProfilePoint &up = profile[k], &lo = profile[k + 1];
        // Two points at one place with different normals make a hard edge; a band between them
        // would have no area.
        if (up.radius == lo.radius && up.y == lo.y) continue;
        const std::uint32_t u0 = firstOf[k], l0 = firstOf[k + 1];
        for (std::uint32_t s = 0; s < segs; ++s)
        {
            const std::uint32_t s1 = (s + 1) % segs;
            // A band touching a pole needs one triangle per segment, other bands two. The order
            // faces outward: pole (0, 1, 0) with ring points (0, 0, 1) and (1, 0, 0) gives the
            // normal direction (1, 1, 1).
            if (up.radius <= 0)
                b.Triangle(u0, l0 + s1, l0 + s);
            else if (lo.radius <= 0)
                b.Triangle(l0, u0 + s, u0 + s1);
            else
            {
                b.Triangle(l0 + s, u0 + s, l0 + s1);
                b.Triangle(u0 + s, u0 + s1, l0 + s1);
            }
        }
    }
    return b.Build();
}

// Quarter circle from the pole (top) or the equator (bottom) of a hemisphere at height `centre`.
void AddHemisphere(std::vector<ProfilePoint>& profile, float radius, float centre, int rings, bool top)
{
    for (int i = 0; i <= rings; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(rings);
        // Angle from the +Y axis: 0..90 degrees for the top half, 90..180 for the bottom half.
        const float phi = (top ? t : 1 + t) * Mathf::PI * 0.5f;
        const float r = std::sin(phi), y = std::cos(phi);
        // The pole's radius is written as exactly 0, because the sine of 180 degrees may come out
        // slightly off in floats and Lathe decides by radius whether to make a single vertex.
        profile.push_back({i == (top ? 0 : rings) ? 0 : radius * r, centre + radius * y, r, y});
    }
}

// Scales positions by `size` and keeps normals perpendicular (inverse scale, renormalised).
Mesh Scaled(Mesh mesh, const Vector3& size)
{
    // Used only as a divisor for normals, so a size of 0 flattens the positions without dividing
    // by zero. Indices and sub-meshes are carried over as they are.
    const auto safe = [](float v) { return std::fabs(v) > 1e-6f ? v : 1e-6f; };
    std::vector<Vector3> p = mesh.Positions(), n = mesh.Normals();
    for (Vector3& v : p)
        v = Vector3::Scale(v, size);
    for (Vector3& v : n)
        v = Vector3{v.x / safe(size.x), v.y / safe(size.y), v.z / safe(size.z)}.Normalized();
    mesh.SetPositions(std::move(p));
    mesh.SetNormals(std::move(n));
    return mesh;
}

// TRS placing a Y-aligned part so it runs from `from` to `to`.
Matrix4x4 Between(const Vector3& from, const Vector3& to)
{
    const Vector3 d = to - from;
    const Vector3 axis = Vector3::Cross(Vector3::Up(), d.Normalized());
    // Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp.
    const float angle =
        std::acos(Mathf::Clamp(Vector3::Dot(Vector3::Up(), d.Normalized()), -1.0f, 1.0f)) * Mathf::Rad2Deg;
    // A direction parallel to Y leaves no axis to turn about, so the part stays upright. For
    // straight down this suits parts that are alike at both ends, such as capsules.
    const Quaternion q =
        axis.SqrMagnitude() > 1e-10f ? Quaternion::AngleAxis(angle, axis) : Quaternion::Identity();
    // The end points give only the middle and the direction; the part's own length is not
    // stretched to fit them.
    return Matrix4x4::TRS((from + to) * 0.5f, q, Vector3::One());
}

} // namespace

Mesh MeshPrimitives::Create(PrimitiveType type, const Vector3& size)
{
    switch (type)
    {
    case PrimitiveType::Box:
        return Box(size);
    case PrimitiveType::Plane:
        return Plane(size);
    case PrimitiveType::Quad:
        return Quad(size);
    case PrimitiveType::Cylinder:
        return Cylinder(size);
    case PrimitiveType::Capsule:
        return Capsule(size);
    case PrimitiveType::Sphere:
        return Sphere(size);
    case PrimitiveType::Humanoid:
        return Humanoid(size);
    case PrimitiveType::None:
        break;
    }
    // Reached for None and for values outside the enum.
    return Mesh();
}

Mesh MeshPrimitives::Box(const Vector3& size)
{
    const Vector3 h = size * 0.5f;
    Builder b;
    // (normal axis, first edge axis); the second edge is cross(normal, first).
    const Vector3 faces[6][2] = {
        {Vector3::Right(), Vector3::Up()},      {Vector3::Left(), Vector3::Up()},
        {Vector3::Up(), Vector3::Forward()},    {Vector3::Down(), Vector3::Forward()},
        {Vector3::Forward(), Vector3::Right()}, {Vector3::Back(), Vector3::Right()},
    };
    for (const auto& f : faces)
    {
        // With this second edge, cross(first, second) points back along the face normal, so the
        // quad faces outward. For size (1, 2, 1) the right face sits at x = 0.5 with half edges of
        // 1 along y and 0.5 along z.
        const Vector3 v = Vector3::Cross(f[0], f[1]);
        b.Quad(Vector3::Scale(f[0], h), Vector3::Scale(f[1], h), Vector3::Scale(v, h));
    }
    return b.Build();
}

Mesh MeshPrimitives::Plane(const Vector3& size)
{
    Builder b;
    // The z edge comes first because cross(z, x) is +Y; swapped, the quad would face down. size.y
    // is not used.
    b.Quad(Vector3::Zero(), Vector3{0, 0, size.z * 0.5f}, Vector3{size.x * 0.5f, 0, 0});
    return b.Build();
}

Mesh MeshPrimitives::Quad(const Vector3& size)
{
    Builder b;
    // Taking y before x gives cross(y, x) = -Z. size.z is not used.
    b.Quad(Vector3::Zero(), Vector3{0, size.y * 0.5f, 0}, Vector3{size.x * 0.5f, 0, 0});
    return b.Build();
}

Mesh MeshPrimitives::Cylinder(const Vector3& size, int segments)
{
    // Fewer than 3 segments cannot enclose a volume.
    segments = std::max(segments, 3);
    // A unit outline, 1 across and 1 high. Each rim is listed twice, once with the cap's normal
    // and once with the side's, to keep the edge sharp. 16 segments give 2 poles and 4 rings, 66
    // vertices in all.
    const std::vector<ProfilePoint> profile = {
        {0, 0.5f, 0, 1},     {0.5f, 0.5f, 0, 1},   {0.5f, 0.5f, 1, 0},
        {0.5f, -0.5f, 1, 0}, {0.5f, -0.5f, 0, -1}, {0, -0.5f, 0, -1},
    };
    return Scaled(Lathe(profile, segments), size);
}

Mesh MeshPrimitives::Capsule(const Vector3& size, int segments, int rings)
{
    segments = std::max(segments, 3);
    // AddHemisphere divides by this count, so it must be at least 1.
    rings = std::max(rings, 1);
    const float diameter = std::max(std::max(size.x, size.z), 1e-6f);
    const float radius = diameter * 0.5f;
    // Distance from the middle to each hemisphere's centre. Size (1, 2, 1) has radius 0.5 and half
    // 0.5, a total height of 2. A height below the diameter clamps half to 0 and leaves a ball as
    // high as it is wide.
    const float half = std::max(size.y * 0.5f - radius, 0.0f);
    std::vector<ProfilePoint> profile;
    AddHemisphere(profile, radius, half, rings, true);
    // Both halves include an equator ring. The band between the two rings forms the straight wall,
    // and Lathe skips it when half is 0 and they coincide.
    AddHemisphere(profile, radius, -half, rings, false);
    // The radius follows the wider of x and z, so only the narrower one shrinks: (1, 2, 0.5)
    // scales z by 0.5. Height is already built in, so y stays 1.
    return Scaled(Lathe(profile, segments), {size.x / diameter, 1, size.z / diameter});
}

Mesh MeshPrimitives::Sphere(const Vector3& size, int segments, int rings)
{
    segments = std::max(segments, 3);
    // Two bands are the least that put a ring between the poles.
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i)
    {
        const float phi = Mathf::PI * static_cast<float>(i) / static_cast<float>(rings);
        const float r = std::sin(phi), y = std::cos(phi);
        profile.push_back({i == 0 || i == rings ? 0 : 0.5f * r, 0.5f * y, r, y});
    }
    return Scaled(Lathe(profile, segments), size);
}

Mesh MeshPrimitives::Humanoid(const Vector3& size)
{
    // The values are sub-mesh indices, so their order decides which material slot each part uses,
    // and their count must match k_HumanoidSubMeshes.
    enum Part : std::size_t
    {
        Top,
        Skin,
        Legs,
        Hair
    };
    Mesh m;
    const auto limb = [](float radius, float length) {
        return Capsule({radius * 2, length, radius * 2}, 8, 2);
    };
    // Legs and shoes.
    for (float side : {-1.0f, 1.0f})
    {
        // The middle is at y 0.26 and the limb is 0.5 long, so it spans 0.01 to 0.51. This first
        // append targets sub-mesh 2, which makes 0 and 1 as empty runs that later parts fill.
        m.Append(limb(0.055f, 0.5f), Between({side * 0.07f, 0.02f, 0}, {side * 0.07f, 0.5f, 0}), Legs);
        // A shoe 0.05 high centred at 0.025 rests on y = 0.
        m.Append(Box({0.09f, 0.05f, 0.15f}),
                 Matrix4x4::TRS({side * 0.07f, 0.025f, 0.03f}, {}, Vector3::One()), Legs);
    }
    // Torso, slightly flattened front to back, and the arms.
    m.Append(Capsule({0.27f, 0.42f, 0.17f}, 10, 3), Matrix4x4::TRS({0, 0.63f, 0}, {}, Vector3::One()), Top);
    for (float side : {-1.0f, 1.0f})
    {
        const Vector3 shoulder{side * 0.17f, 0.78f, 0}, wrist{side * 0.2f, 0.49f, 0.02f};
        m.Append(limb(0.042f, 0.32f), Between(shoulder, wrist), Top);
        m.Append(Sphere({0.075f, 0.075f, 0.075f}, 8, 5),
                 Matrix4x4::TRS(wrist - Vector3{0, 0.03f, 0}, {}, Vector3::One()), Skin);
    }
    // Head with a nose (so the facing reads) and a cap of hair on top.
    m.Append(Sphere({0.19f, 0.2f, 0.19f}, 12, 8), Matrix4x4::TRS({0, 0.89f, 0}, {}, Vector3::One()), Skin);
    // Reaches from z 0.08 to 0.12, while the head ends at 0.095, so the tip sticks out towards +Z.
    m.Append(Box({0.03f, 0.04f, 0.04f}), Matrix4x4::TRS({0, 0.88f, 0.1f}, {}, Vector3::One()), Skin);
    // Centred at 0.945 with half height 0.055, the hair tops out at y = 1, which makes the
    // unscaled figure 1 high from the soles up.
    m.Append(Sphere({0.205f, 0.11f, 0.205f}, 12, 6), Matrix4x4::TRS({0, 0.945f, -0.01f}, {}, Vector3::One()),
             Hair);
    if (size == Vector3::One()) return m;
    // Scales about the origin at ground level, so the feet stay on y = 0 at any height.
    return Scaled(std::move(m), size);
}

} // namespace engine
