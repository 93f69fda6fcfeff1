/*
 * Checks OBJ reading and writing from three sides: round trips through real files, a table of
 * accepted texts with the exact mesh each must give, and a table of rejected texts with the
 * message each must give. The file tests work in a temporary folder that the fixture removes,
 * while the parse tests pass text straight to ObjFile::Parse. Meshes come back through an output
 * argument and failures through a bool plus an error string, so the assertions stream that string.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/ObjFile.h"

namespace
{

using namespace engine;

// The ASSERT lines must come before the loops, which index both meshes using counts taken from a.
// A mismatch leaves this helper before any element is read, but only the helper: the calling test
// carries on with the failure recorded.
void ExpectSameMesh(const Mesh& a, const Mesh& b)
{
    ASSERT_EQ(a.VertexCount(), b.VertexCount());
    ASSERT_EQ(a.Indices(), b.Indices());
    ASSERT_EQ(a.SubMeshes().size(), b.SubMeshes().size());
    for (std::size_t s = 0; s < a.SubMeshes().size(); ++s)
    {
        EXPECT_EQ(a.SubMeshes()[s].indexStart, b.SubMeshes()[s].indexStart) << "sub-mesh " << s;
        EXPECT_EQ(a.SubMeshes()[s].indexCount, b.SubMeshes()[s].indexCount) << "sub-mesh " << s;
    }
    ASSERT_EQ(a.Colors().size(), b.Colors().size());
    for (std::size_t i = 0; i < a.VertexCount(); ++i)
    {
        // Nine significant digits bring every float back exactly.
        EXPECT_EQ(a.Positions()[i].x, b.Positions()[i].x);
        EXPECT_EQ(a.Positions()[i].y, b.Positions()[i].y);
        EXPECT_EQ(a.Positions()[i].z, b.Positions()[i].z);
        EXPECT_TRUE(a.Normals()[i] == b.Normals()[i]) << "normal " << i;
        if (!a.Colors().empty())
        {
            EXPECT_TRUE(a.Colors()[i] == b.Colors()[i]) << "colour " << i;
        }
    }
}

class ObjFileTest : public ::testing::Test
{
protected:
    // Also runs after a fatal assertion in the test body, so a failed test leaves no folder
    // behind.
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The process id keeps test programs running side by side out of each other's folder. Tests
    // within one process share the path, which TearDown clears between them.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("metro-obj-test-" + std::to_string(::getpid()));
};

TEST_F(ObjFileTest, FilesRoundTripWithSubMeshesAndColours)
{
    Mesh figure = MeshPrimitives::Humanoid({1, 1, 1});
    Mesh painted = MeshPrimitives::Cylinder({1, 2, 1}, 7);
    painted.Fill({0.25f, 0.5f, 0.75f, 1});
    std::filesystem::create_directories(dir);
    // Both passes use the same path, so the second Write has to replace the first mesh completely.
    for (const Mesh* original : {&figure, &painted})
    {
        const std::string path = (dir / "m.obj").string();
        std::string error;
        ASSERT_TRUE(ObjFile::Write(path, *original, error)) << error;
        Mesh back;
        ASSERT_TRUE(ObjFile::Read(path, back, error)) << error;
        EXPECT_EQ(back.Validate(), "");
        ExpectSameMesh(*original, back);
    }
}

TEST_F(ObjFileTest, LibraryReadsFilesOnceAndReportsMissingOnes)
{
    std::filesystem::create_directories(dir);
    std::string error;
    ASSERT_TRUE(ObjFile::Write((dir / "box.obj").string(), MeshPrimitives::Box({1, 1, 1}), error)) << error;
    auto a = MeshLibrary::File((dir / "box.obj").string(), error);
    // The extra "." spells the same file differently, so equal pointers below show that the
    // library recognises the file and not just the text of its path.
    auto b = MeshLibrary::File((dir / "." / "box.obj").string(), error);
    ASSERT_NE(a, nullptr) << error;
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->TriangleCount(), 12u);
    EXPECT_EQ(MeshLibrary::File((dir / "none.obj").string(), error), nullptr);
    EXPECT_NE(error.find("none.obj"), std::string::npos);
}

// subMeshCounts holds the index count of each sub-mesh in order, so its sum equals indices.size().
struct ParseCase
{
    const char* name;
    const char* text;
    std::size_t vertices;
    std::vector<std::uint32_t> indices;
    std::vector<std::uint32_t> subMeshCounts;
};
// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

class ObjParseTest : public ::testing::TestWithParam<ParseCase>
{
};

// OBJ counts from 1 and the mesh from 0, so "f 1 2 3" gives 0, 1, 2. With three vertices read, -3
// means the first. The quad's corners fan out from corner 0 as 0 1 2 and 0 2 3. In the
// shared-corner case six face corners use only four distinct position and normal pairs, hence four
// vertices. The closing "g c" has no faces and must not add an empty sub-mesh.
const ParseCase k_ParseCases[] = {
    {"TriangleWithoutNormals", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", 3, {0, 1, 2}, {3}},
    {"QuadBecomesAFan", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n", 4, {0, 1, 2, 0, 2, 3}, {6}},
    {"NegativeIndicesCountBack", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n", 3, {0, 1, 2}, {3}},
    {"TextureIndicesAreSkipped",
     "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n",
     3,
     {0, 1, 2},
     {3}},
    {"SharedCornersAreOneVertex",
     "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\nf 1//1 3//1 4//1\n",
     4,
     {0, 1, 2, 0, 2, 3},
     {6}},
    {"MaterialsSplitSubMeshes",
     "# two parts\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl a\nf 1 2 3\nusemtl b\nf 3 2 1\ng c\n",
     3,
     {0, 1, 2, 2, 1, 0},
     {3, 3}},
    {"CommentsAndBlankLines", "\n# c\nv 0 0 0 # end\n\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n", 3, {0, 1, 2}, {3}},
};

TEST_P(ObjParseTest, ReadsTheSubset)
{
    const ParseCase& c = GetParam();
    Mesh m;
    std::string error;
    ASSERT_TRUE(ObjFile::Parse(c.text, m, error)) << error;
    EXPECT_EQ(m.Validate(), "");
    EXPECT_EQ(m.VertexCount(), c.vertices);
    EXPECT_EQ(m.Indices(), c.indices);
    std::vector<std::uint32_t> counts;
    for (const auto& sm : m.SubMeshes())
        counts.push_back(sm.indexCount);
    EXPECT_EQ(counts, c.subMeshCounts);
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjParseTest, ::testing::ValuesIn(k_ParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Lines count from 1. Index 0 is rejected because positive indices start at 1 and negative ones
// count back; "2//2" fails because only one normal was given.
TEST(ObjParseErrorTest, NamesTheLineAndTheProblem)
{
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"v 0 0 0\nv 1 0 0\nf 1 2 9\n", "line 3: bad vertex index"},
        {"v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3: a face needs at least 3 corners"},
        {"v 0 zero 0\n", "line 1: bad number"},
        {"v 0 0\n", "line 1: a vertex needs 3 numbers"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//2 3//1\n", "line 5: bad normal index"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "line 4: bad vertex index"},
    };
    for (const auto& c : cases)
    {
        Mesh m;
        std::string error;
        EXPECT_FALSE(ObjFile::Parse(c.text, m, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got \"" << error << "\" for:\n" << c.text;
    }
}

TEST(ObjParseNormalsTest, MissingNormalsAreComputedFromTheWinding)
{
    Mesh m;
    std::string error;
    // The two faces share corners but wind opposite ways, so their normals point along +Z and -Z.
    // Only success is required here, not a particular normal.
    ASSERT_TRUE(ObjFile::Parse("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 3 2\n", m, error)) << error;
    ASSERT_TRUE(ObjFile::Parse("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", m, error)) << error;
    for (const Vector3& n : m.Normals())
        EXPECT_TRUE(n == Vector3(0, 0, 1));
    // Swapping two corners reverses the cross product: X x Y gives +Z, Y x X gives -Z. Since m is
    // reused, normals left from the previous text would fail this check.
    ASSERT_TRUE(ObjFile::Parse("v 0 0 0\nv 0 1 0\nv 1 0 0\nf 1 2 3\n", m, error)) << error;
    for (const Vector3& n : m.Normals())
        EXPECT_TRUE(n == Vector3(0, 0, -1));
}

} // namespace
