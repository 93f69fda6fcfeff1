/*
 * Checks the generated primitive shapes, how meshes are appended and validated, and the sharing
 * done by the mesh library. A single table of cases drives the shape tests: the fixture builds the
 * mesh of the current case in SetUp, and the tests then judge it by its positions, normals and
 * indices. Two derived suites run only on the cases flagged convex or closed, because their checks
 * do not hold for open or hollowed shapes. The remaining tests build their own meshes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshPrimitives.h"

namespace
{

using namespace engine;

// One shape to generate and what must be true of it. The flags choose which extra suites the case
// joins, so a wrong flag either drops a check or runs one that cannot pass.
struct PrimitiveCase
{
    const char* name;
    PrimitiveType type;
    Vector3 size;
    bool closed; // every edge is shared by two triangles wound opposite ways
    bool convex; // centred and convex: each face looks away from the origin
    int subMeshes;
    Vector3 boundsMin, boundsMax;
};
void PrintTo(const PrimitiveCase& c, std::ostream* os)
{
    *os << c.name;
}

// Some sizes are partly ignored: the plane has no thickness whatever its y, and the quad none
// whatever its z. A capsule lower than its width becomes a sphere, so {1, 0.4, 1} still reaches
// 0.5 up and down. The humanoid stands on y = 0 instead of being centred, and its expected bounds
// grow with its size: 0.25 * 1.8 = 0.45.
const PrimitiveCase k_Primitives[] = {
    {"UnitBox", PrimitiveType::Box, {1, 1, 1}, true, true, 1, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"FlatBox", PrimitiveType::Box, {4, 0.2f, 2}, true, true, 1, {-2, -0.1f, -1}, {2, 0.1f, 1}},
    {"Plane", PrimitiveType::Plane, {3, 1, 5}, false, false, 1, {-1.5f, 0, -2.5f}, {1.5f, 0, 2.5f}},
    {"Quad", PrimitiveType::Quad, {2, 1, 7}, false, false, 1, {-1, -0.5f, 0}, {1, 0.5f, 0}},
    {"Cylinder", PrimitiveType::Cylinder, {1, 2, 1}, true, true, 1, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {"OvalCylinder",
     PrimitiveType::Cylinder,
     {2, 0.5f, 1},
     true,
     true,
     1,
     {-1, -0.25f, -0.5f},
     {1, 0.25f, 0.5f}},
    {"Capsule", PrimitiveType::Capsule, {1, 2, 1}, true, true, 1, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {"ShortCapsuleIsASphere",
     PrimitiveType::Capsule,
     {1, 0.4f, 1},
     true,
     true,
     1,
     {-0.5f, -0.5f, -0.5f},
     {0.5f, 0.5f, 0.5f}},
    {"Sphere", PrimitiveType::Sphere, {1, 1, 1}, true, true, 1, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"Ellipsoid", PrimitiveType::Sphere, {3, 1, 2}, true, true, 1, {-1.5f, -0.5f, -1}, {1.5f, 0.5f, 1}},
    {"Humanoid",
     PrimitiveType::Humanoid,
     {1, 1, 1},
     true,
     false,
     MeshPrimitives::k_HumanoidSubMeshes,
     {-0.25f, 0, -0.11f},
     {0.25f, 1.0f, 0.13f}},
    {"TallHumanoid",
     PrimitiveType::Humanoid,
     {1.8f, 1.8f, 1.8f},
     true,
     false,
     MeshPrimitives::k_HumanoidSubMeshes,
     {-0.45f, 0, -0.2f},
     {0.45f, 1.8f, 0.24f}},
};

class MeshPrimitivesTest : public ::testing::TestWithParam<PrimitiveCase>
{
protected:
    void SetUp() override { mesh = MeshPrimitives::Create(GetParam().type, GetParam().size); }

    // `t` is the place of the triangle's first index in the index list, so a multiple of 3 and not
    // a triangle number. The result is not normalised: its length is twice the triangle's area,
    // and a degenerate triangle gives about zero.
    Vector3 FaceNormal(std::size_t t) const
    {
        const auto& p = mesh.Positions();
        const auto& i = mesh.Indices();
        return Vector3::Cross(p[i[t + 1]] - p[i[t]], p[i[t + 2]] - p[i[t]]);
    }

    Mesh mesh;
};

TEST_P(MeshPrimitivesTest, IsWellFormed)
{
    EXPECT_EQ(mesh.Validate(), "");
    EXPECT_GT(mesh.TriangleCount(), 0u);
    ASSERT_EQ(mesh.SubMeshes().size(), static_cast<std::size_t>(GetParam().subMeshes));
    for (const Mesh::SubMesh& sm : mesh.SubMeshes())
        EXPECT_GT(sm.indexCount, 0u);
    for (const Vector3& n : mesh.Normals())
        EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
}

TEST_P(MeshPrimitivesTest, FillsItsBox)
{
    const Vector3 lo = mesh.BoundsMin(), hi = mesh.BoundsMax(), wantLo = GetParam().boundsMin,
                  wantHi = GetParam().boundsMax;
    // The humanoid's extent is by design, not exact: allow a couple of centimetres per unit.
    const float tol = GetParam().type == PrimitiveType::Humanoid ? 0.03f * GetParam().size.y : 1e-4f;
    for (int a = 0; a < 3; ++a)
    {
        EXPECT_NEAR(lo[a], wantLo[a], tol) << "axis " << a;
        EXPECT_NEAR(hi[a], wantHi[a], tol) << "axis " << a;
    }
}

TEST_P(MeshPrimitivesTest, VertexNormalsAgreeWithTheWinding)
{
    // Winding and normals must agree, or lighting and back-face culling disagree.
    for (std::size_t t = 0; t < mesh.Indices().size(); t += 3)
    {
        const Vector3 face = FaceNormal(t);
        // Checked before normalising below, since a triangle without area has no direction to
        // compare with.
        ASSERT_GT(face.Magnitude(), 1e-9f) << "degenerate triangle " << t / 3;
        // Each corner's normal only has to lie on the same side as the face. That leaves room for
        // smooth shading, where vertex normals lean away from the face normal.
        for (int k = 0; k < 3; ++k)
            ASSERT_GT(Vector3::Dot(face.Normalized(), mesh.Normals()[mesh.Indices()[t + k]]), 0.0f)
                << "triangle " << t / 3 << " corner " << k;
    }
}

// The cases of k_Primitives that pass `keep`.
template <class F> std::vector<PrimitiveCase> CasesWhere(F keep)
{
    // Keeps table order and copies the cases, so a suite can be instantiated with just those its
    // check applies to.
    std::vector<PrimitiveCase> out;
    for (const PrimitiveCase& c : k_Primitives)
        if (keep(c)) out.push_back(c);
    return out;
}

// A separate suite, so it can have its own list of cases. It inherits the fixture's mesh and
// helpers, but the tests registered for the base suite are not run again under this name.
class ConvexPrimitiveTest : public MeshPrimitivesTest
{
};
class ClosedPrimitiveTest : public MeshPrimitivesTest
{
};

TEST_P(ConvexPrimitiveTest, FacesLookAwayFromTheCentre)
{
    const auto& p = mesh.Positions();
    const auto& i = mesh.Indices();
    for (std::size_t t = 0; t < i.size(); t += 3)
    {
        // In a convex shape around the origin, the way from the origin to a face's middle points
        // out through that face. A negative dot product therefore means that the triangle is wound
        // inside out.
        const Vector3 centroid = (p[i[t]] + p[i[t + 1]] + p[i[t + 2]]) / 3;
        ASSERT_GT(Vector3::Dot(FaceNormal(t), centroid), 0.0f) << "triangle " << t / 3;
    }
}

TEST_P(ClosedPrimitiveTest, HasNoHolesOrFlippedFaces)
{
    // Edges keyed by corner positions (vertices are split at creases): each directed edge once, and
    // its reverse once.
    using Key = std::tuple<float, float, float>;
    std::map<std::pair<Key, Key>, int> edges;
    const auto key = [&](std::uint32_t v)
    {
        const Vector3 q = mesh.Positions()[v];
        // Rounded to five decimals, so that a corner computed in two ways, such as at the seam of
        // a cylinder, still gives one key.
        const auto r = [](float x) { return std::round(x * 1e5f) / 1e5f; };
        return Key{r(q.x), r(q.y), r(q.z)};
    };
    const auto& i = mesh.Indices();
    // Counts the three directed edges of each triangle; the modulo leads the last corner back to
    // the first. Two neighbours with matching winding run along their common edge in opposite
    // directions, A to B and B to A.
    for (std::size_t t = 0; t < i.size(); t += 3)
        for (int k = 0; k < 3; ++k)
            ++edges[{key(i[t + k]), key(i[t + (k + 1) % 3])}];
    for (const auto& [edge, count] : edges)
    {
        // A count of 2 means that one neighbour is flipped or a face is doubled. A missing reverse
        // means a hole next to this edge.
        ASSERT_EQ(count, 1) << "an edge is used twice in the same direction";
        ASSERT_EQ(edges.count({edge.second, edge.first}), 1u) << "an edge has no opposite";
    }
}

// Takes its argument as auto so that one lambda serves the three instantiations below.
const auto k_CaseName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Shapes, MeshPrimitivesTest, ::testing::ValuesIn(k_Primitives), k_CaseName);
INSTANTIATE_TEST_SUITE_P(Shapes, ConvexPrimitiveTest,
                         ::testing::ValuesIn(CasesWhere([](const PrimitiveCase& c) { return c.convex; })),
                         k_CaseName);
INSTANTIATE_TEST_SUITE_P(Shapes, ClosedPrimitiveTest,
                         ::testing::ValuesIn(CasesWhere([](const PrimitiveCase& c) { return c.closed; })),
                         k_CaseName);

TEST(MeshTest, AppendingIntoASubMeshKeepsEverySubMeshContiguous)
{
    Mesh a = MeshPrimitives::Box({1, 1, 1});
    Mesh combined;
    combined.Append(a, Matrix4x4::Identity(), 0);
    combined.Append(a, Matrix4x4::TRS({5, 0, 0}, {}, Vector3::One()), 1);
    // Back into the first sub-mesh: the second one must move along.
    combined.Append(a, Matrix4x4::TRS({0, 5, 0}, {}, Vector3::One()), 0);
    // With n indices in a box, the first sub-mesh must now cover 0 to 2n, and the second, which
    // used to start at n, must start at 2n.
    ASSERT_EQ(combined.Validate(), "");
    ASSERT_EQ(combined.SubMeshes().size(), 2u);
    EXPECT_EQ(combined.SubMeshes()[0].indexCount, 2 * a.Indices().size());
    EXPECT_EQ(combined.SubMeshes()[1].indexStart, 2 * a.Indices().size());
    // Every vertex the second sub-mesh uses is a moved-along-X one.
    const Mesh::SubMesh& second = combined.SubMeshes()[1];
    // Boxes are 1 wide, so the one moved to x = 5 starts at 4.5 while the other two end at 0.5. A
    // limit of 4 tells them apart.
    for (std::uint32_t k = second.indexStart; k < second.indexStart + second.indexCount; ++k)
        EXPECT_GT(combined.Positions()[combined.Indices()[k]].x, 4.0f);
}

TEST(MeshTest, AppendTurnsNormalsWithTheTransform)
{
    Mesh plane = MeshPrimitives::Plane({1, 1, 1});
    Mesh turned;
    // Rotated 90 degrees about X and squashed: the normal must stay perpendicular to the surface.
    turned.Append(plane, Matrix4x4::TRS({}, Quaternion::Euler(90, 0, 0), {1, 3, 0.5f}), 0);
    ASSERT_EQ(turned.Validate(), "");
    for (const Vector3& n : turned.Normals())
    {
        EXPECT_NEAR(std::fabs(n.z), 1.0f, 1e-5f);
        EXPECT_NEAR(n.x, 0.0f, 1e-5f);
    }
}

TEST(MeshTest, ValidateNamesTheProblem)
{
    Mesh m = MeshPrimitives::Box({1, 1, 1});
    std::vector<std::uint32_t> idx = m.Indices();
    idx.back() = 999;
    m.SetIndices(idx);
    EXPECT_NE(m.Validate().find("out of range"), std::string::npos);
    // Dropping the bad index cures the range error but leaves a count that is not a multiple of 3,
    // so the second problem is seen alone.
    idx.pop_back();
    m.SetIndices(idx);
    EXPECT_NE(m.Validate().find("whole triangles"), std::string::npos);
}

TEST(MeshLibraryTest, SharesOneMeshPerShapeAndSize)
{
    // All three pointers are held until the end, so different addresses really mean different
    // meshes and not reused memory.
    auto a = MeshLibrary::Primitive(PrimitiveType::Box, {1, 2, 1});
    auto b = MeshLibrary::Primitive(PrimitiveType::Box, {1, 2, 1});
    auto c = MeshLibrary::Primitive(PrimitiveType::Box, {1, 2, 3});
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), c.get());
    // The None type stands for no shape, and callers get a null pointer for it instead of an empty
    // mesh.
    EXPECT_EQ(MeshLibrary::Primitive(PrimitiveType::None, {1, 1, 1}), nullptr);
}

} // namespace
