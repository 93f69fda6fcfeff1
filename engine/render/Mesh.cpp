/*
 * Holds triangle data and lets outside caches follow it through two numbers: an id drawn from a
 * process-wide counter at construction, and a revision raised after the data changes. The setters
 * do not compare list lengths, so the lists may disagree while a mesh is being filled; Validate
 * reports the first mismatch it finds. The public append methods all go through Append, which adds
 * vertices at the end but inserts indices inside the chosen run. That insertion relies on the
 * sub-meshes lying in the index list in their own order.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/math/GlmConvert.h"

namespace engine
{
namespace
{

std::uint64_t NextMeshId()
{
    // Counting starts at 1, so the first mesh gets id 1 and 0 is not handed out. The atomic
    // increment gives meshes built on different threads different ids.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

} // namespace

Mesh::Mesh() : m_id(NextMeshId()) {}

// The revision is not copied and starts again at 0. Declaring this constructor also means the
// class has no implicit move, so std::move on a Mesh still copies the lists and gives the result a
// new id.
Mesh::Mesh(const Mesh& other)
    : m_positions(other.m_positions), m_normals(other.m_normals), m_colors(other.m_colors),
      m_indices(other.m_indices), m_subMeshes(other.m_subMeshes), m_id(NextMeshId())
{
}

Mesh& Mesh::operator=(const Mesh& other)
{
    // Self-assignment changes nothing, so the revision stays put as well.
    if (this == &other) return *this;
    m_positions = other.m_positions;
    m_normals = other.m_normals;
    m_colors = other.m_colors;
    m_indices = other.m_indices;
    m_subMeshes = other.m_subMeshes;
    Touch();
    return *this;
}

void Mesh::SetPositions(std::vector<Vector3> positions)
{
    m_positions = std::move(positions);
    Touch();
}

void Mesh::SetNormals(std::vector<Vector3> normals)
{
    m_normals = std::move(normals);
    Touch();
}

void Mesh::SetColors(std::vector<Color> colors)
{
    m_colors = std::move(colors);
    Touch();
}

void Mesh::SetIndices(std::vector<std::uint32_t> indices)
{
    m_indices = std::move(indices);
    // The old runs describe the old indices, so they go. Custom runs must therefore be set after
    // the indices: 6 indices give the single run {0, 6}, and an empty list gives no run.
    m_subMeshes.clear();
    if (!m_indices.empty()) m_subMeshes.push_back({0, static_cast<std::uint32_t>(m_indices.size())});
    Touch();
}

void Mesh::SetSubMeshes(std::vector<SubMesh> subMeshes)
{
    m_subMeshes = std::move(subMeshes);
    Touch();
}

// Leaves the run table and the revision alone; the caller updates both. start + count must lie
// within other's indices.
void Mesh::AppendIndices(const Mesh& other, std::uint32_t base, std::uint32_t start, std::uint32_t count)
{
    for (std::uint32_t i = start; i < start + count; ++i)
        m_indices.push_back(base + other.m_indices[i]);
}

void Mesh::Append(const Mesh& other, const Matrix4x4& transform, std::size_t subMesh)
{
    // Taken before any vertex is added: with 4 vertices here, other's index 2 becomes 6.
    const auto base = static_cast<std::uint32_t>(m_positions.size());
    const glm::mat4 m = ToGlm(transform);
    // Keeps normals perpendicular under uneven scale. Scaling x by 2 turns the slope (1, -1, 0)
    // into (2, -1, 0); its normal (1, 1, 0) becomes (0.5, 1, 0), and their dot product is still 0.
    // The 3x3 part leaves translation out.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    const bool colors = !m_colors.empty() || !other.m_colors.empty();
    // Vertices already here need colours before new ones are pushed, or the new colours would land
    // on the old vertices.
    if (colors && m_colors.size() < m_positions.size()) m_colors.resize(m_positions.size(), Color::White());
    for (std::size_t i = 0; i < other.m_positions.size(); ++i)
    {
        m_positions.push_back(transform.MultiplyPoint3x4(other.m_positions[i]));
        const Vector3 n = i < other.m_normals.size() ? other.m_normals[i] : Vector3::Up();
        m_normals.push_back(FromGlm(normalMatrix * ToGlm(n)).Normalized());
        if (colors) m_colors.push_back(i < other.m_colors.size() ? other.m_colors[i] : Color::White());
    }

    // Missing runs are added empty at the current end of the indices. This comes before the
    // reference below is taken, since push_back may move the vector's storage.
    while (m_subMeshes.size() <= subMesh)
        m_subMeshes.push_back({static_cast<std::uint32_t>(m_indices.size()), 0});
    // Indices of one sub-mesh stay contiguous: insert at its end and shift the ones after it.
    SubMesh& target = m_subMeshes[subMesh];
    // With runs {0, 6} and {6, 3}, adding 3 indices to run 0 inserts at 6, sets the last 3 aside
    // and ends with {0, 9} and {9, 3}.
    const std::uint32_t insertAt = target.indexStart + target.indexCount;
    std::vector<std::uint32_t> tail(m_indices.begin() + insertAt, m_indices.end());
    m_indices.resize(insertAt);
    AppendIndices(other, base, 0, static_cast<std::uint32_t>(other.m_indices.size()));
    const auto added = static_cast<std::uint32_t>(other.m_indices.size());
    m_indices.insert(m_indices.end(), tail.begin(), tail.end());
    target.indexCount += added;
    for (std::size_t s = subMesh + 1; s < m_subMeshes.size(); ++s)
        m_subMeshes[s].indexStart += added;
    Touch();
}

bool Mesh::AppendSubMesh(const Mesh& other, std::size_t sourceSubMesh, const Matrix4x4& transform,
                         std::size_t subMesh)
{
    if (sourceSubMesh >= other.m_subMeshes.size()) return false;
    const SubMesh& sm = other.m_subMeshes[sourceSubMesh];
    // The sum is made in 64 bits so that a large start plus count cannot wrap round and pass the
    // test.
    if (std::uint64_t{sm.indexStart} + sm.indexCount > other.m_indices.size()) return false;
    // Only the vertices this run uses are copied, renumbered in first-use order.
    std::vector<std::uint32_t> remap(other.m_positions.size(), UINT32_MAX);
    // Everything is gathered here first, so a bad index found halfway returns false with this mesh
    // unchanged.
    Mesh part;
    std::vector<std::uint32_t> indices;
    indices.reserve(sm.indexCount);
    for (std::uint32_t i = sm.indexStart; i < sm.indexStart + sm.indexCount; ++i)
    {
        const std::uint32_t v = other.m_indices[i];
        if (v >= remap.size()) return false;
        // UINT32_MAX marks a vertex not yet copied. Indices 7, 9, 7 copy two vertices and become
        // 0, 1, 0.
        if (remap[v] == UINT32_MAX)
        {
            remap[v] = static_cast<std::uint32_t>(part.m_positions.size());
            part.m_positions.push_back(other.m_positions[v]);
            part.m_normals.push_back(v < other.m_normals.size() ? other.m_normals[v] : Vector3::Up());
            // Without source colours the part's list stays empty, which leaves Append to decide
            // whether white is needed.
            if (!other.m_colors.empty())
                part.m_colors.push_back(v < other.m_colors.size() ? other.m_colors[v] : Color::White());
        }
        indices.push_back(remap[v]);
    }
    part.SetIndices(std::move(indices));
    Append(part, transform, subMesh);
    return true;
}

void Mesh::AppendAsSubMeshes(const Mesh& other, const Matrix4x4& transform)
{
    // Fixed before the loop because each Append below adds one run: with 2 runs here, other's run
    // 0 becomes run 2 and its run 1 becomes run 3.
    const std::size_t first = m_subMeshes.size();
    Mesh part(other);
    for (std::size_t s = 0; s < other.m_subMeshes.size(); ++s)
    {
        const SubMesh& sm = other.m_subMeshes[s];
        std::vector<std::uint32_t> idx(other.m_indices.begin() + sm.indexStart,
                                       other.m_indices.begin() + sm.indexStart + sm.indexCount);
        // Only the indices change between passes. Append copies the part's whole vertex list each
        // time, so two source runs add other's vertices twice.
        part.SetIndices(std::move(idx));
        Append(part, transform, first + s);
    }
}

void Mesh::RecalculateNormals()
{
    std::vector<Vector3> normals(m_positions.size(), Vector3::Zero());
    // Written as t + 2 < size so that lists shorter than 3 do not underflow; one or two leftover
    // indices are ignored.
    for (std::size_t t = 0; t + 2 < m_indices.size(); t += 3)
    {
        const std::uint32_t a = m_indices[t], b = m_indices[t + 1], c = m_indices[t + 2];
        if (a >= normals.size() || b >= normals.size() || c >= normals.size()) continue;
        // The cross product's length is twice the area: larger faces weigh more.
        const Vector3 n = Vector3::Cross(m_positions[b] - m_positions[a], m_positions[c] - m_positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals)
    {
        n = n.Normalized();
        // A zero result has no direction to light by, so it is replaced with up.
        if (n == Vector3::Zero()) n = Vector3::Up();
    }
    m_normals = std::move(normals);
    Touch();
}

void Mesh::Fill(const Color& color)
{
    // Sized by the positions present now; vertices set later are not covered.
    m_colors.assign(m_positions.size(), color);
    Touch();
}

Vector3 Mesh::BoundsMin() const
{
    if (m_positions.empty()) return {};
    // Starts from a real vertex rather than zero, so a mesh spanning x 2 to 5 reports 2 and not 0.
    Vector3 r = m_positions.front();
    for (const Vector3& p : m_positions)
        r = {std::min(r.x, p.x), std::min(r.y, p.y), std::min(r.z, p.z)};
    return r;
}

Vector3 Mesh::BoundsMax() const
{
    if (m_positions.empty()) return {};
    Vector3 r = m_positions.front();
    for (const Vector3& p : m_positions)
        r = {std::max(r.x, p.x), std::max(r.y, p.y), std::max(r.z, p.z)};
    return r;
}

std::string Mesh::Validate() const
{
    if (m_normals.size() != m_positions.size())
        return "normal count " + std::to_string(m_normals.size()) + " differs from vertex count " +
               std::to_string(m_positions.size());
    if (!m_colors.empty() && m_colors.size() != m_positions.size())
        return "colour count " + std::to_string(m_colors.size()) + " differs from vertex count " +
               std::to_string(m_positions.size());
    if (m_indices.size() % 3 != 0)
        return "index count " + std::to_string(m_indices.size()) + " is not whole triangles";
    for (std::size_t i = 0; i < m_indices.size(); ++i)
        if (m_indices[i] >= m_positions.size())
            return "index " + std::to_string(i) + " = " + std::to_string(m_indices[i]) + " is out of range";
    if (!m_indices.empty() && m_subMeshes.empty()) return "indices without a sub-mesh";
    // Each run has already been checked against the end of the list; the total then shows whether
    // indices were left out. Runs of 6 and 3 over 12 indices are reported as covering 9 of 12.
    std::uint64_t covered = 0;
    for (std::size_t s = 0; s < m_subMeshes.size(); ++s)
    {
        const SubMesh& sm = m_subMeshes[s];
        if (sm.indexStart % 3 != 0 || sm.indexCount % 3 != 0)
            return "sub-mesh " + std::to_string(s) + " does not cover whole triangles";
        if (std::uint64_t{sm.indexStart} + sm.indexCount > m_indices.size())
            return "sub-mesh " + std::to_string(s) + " runs past the indices";
        covered += sm.indexCount;
    }
    if (covered != m_indices.size())
        return "sub-meshes cover " + std::to_string(covered) + " of " + std::to_string(m_indices.size()) +
               " indices";
    return {};
}

} // namespace engine
