/*
 * Converts between OBJ text and Mesh. Parse walks the text line by line, gathers positions and
 * normals, merges face corners that share both into output vertices, then renumbers these and
 * fills a new Mesh. The caller's mesh is replaced only once the whole text has parsed, so a
 * failure leaves it as it was. Read and Write add file access around Parse and Format and put the
 * path in front of error messages.
 */
#include "engine/render/ObjFile.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace engine
{
namespace
{

// Consumes the token from the front of `line`, so repeated calls walk along it. A token is never
// empty, which lets an empty result mean the end of the line. Counting '\r' as a blank makes files
// with Windows line ends parse the same.
std::string_view NextToken(std::string_view& line)
{
    std::size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string_view::npos)
    {
        line = {};
        return {};
    }
    std::size_t end = line.find_first_of(" \t\r", start);
    if (end == std::string_view::npos) end = line.size();
    std::string_view token = line.substr(start, end - start);
    line.remove_prefix(end);
    return token;
}

bool ToFloat(std::string_view s, float& out)
{
#ifdef __EMSCRIPTEN__
    // The browser build's library has no float from_chars; its strtof reads the "C" locale only.
    const std::string text(s);
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    // The number must fill the whole token: "1.5x" stops at the x and is refused.
    return !text.empty() && end == text.c_str() + text.size();
#else
    // from_chars for floats is in GCC 12's library; it never reads the locale.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
#endif
}

bool ToIndex(std::string_view s, long& out)
{
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Zero is refused because OBJ indices count from 1 forwards or from -1 backwards.
    return ec == std::errc() && p == s.data() + s.size() && out != 0;
}

// Resolves a 1-based (or negative, counted from the end) OBJ index into a 0-based one.
bool Resolve(long index, std::size_t count, std::size_t& out)
{
    // With 4 elements, 1 gives 0 and -1 gives 3, while 5 and -5 fall outside and are refused.
    const long resolved = index > 0 ? index - 1 : static_cast<long>(count) + index;
    if (resolved < 0 || static_cast<std::size_t>(resolved) >= count) return false;
    out = static_cast<std::size_t>(resolved);
    return true;
}

} // namespace

bool ObjFile::Parse(std::string_view text, Mesh& mesh, std::string& error)
{
    std::vector<Vector3> filePositions, fileNormals;
    std::vector<Color> fileColors;
    // One coloured vertex is enough to give the mesh colours, and one corner without a normal is
    // enough to clear allNormals.
    bool anyColor = false, allNormals = true;
    std::vector<Vector3> positions, normals;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    std::vector<Mesh::SubMesh> subMeshes;
    // One output vertex per distinct (position, normal) pair.
    std::map<std::pair<std::size_t, std::size_t>, std::uint32_t> corners;

    int lineNo = 0;
    // Captures lineNo by reference, so the message names the line being parsed, and returns false
    // so that callers can return it directly.
    const auto fail = [&](const std::string& what)
    {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    const auto startSubMesh = [&]
    {
        // A sub-mesh still without indices is reused, so "o", "g" and "usemtl" in a row start one
        // sub-mesh, not three.
        if (!subMeshes.empty() && subMeshes.back().indexCount == 0) return;
        subMeshes.push_back({static_cast<std::uint32_t>(indices.size()), 0});
    };

    std::size_t pos = 0;
    // pos ends at size + 1, past the last line whether or not it has a newline. At pos == size,
    // find returns npos and one final empty line is skipped.
    while (pos <= text.size())
    {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::string_view kind = NextToken(line);
        if (kind.empty()) continue;
        if (kind == "v" || kind == "vn")
        {
            float v[6];
            int n = 0;
            for (std::string_view t = NextToken(line); !t.empty(); t = NextToken(line))
            {
                // The count is tested first, so a seventh number fails before it could be written
                // past the array.
                if (n == 6 || !ToFloat(t, v[n])) return fail("bad number \"" + std::string(t) + "\"");
                ++n;
            }
            if (kind == "vn")
            {
                if (n != 3) return fail("a normal needs 3 numbers");
                fileNormals.push_back(Vector3{v[0], v[1], v[2]}.Normalized());
                continue;
            }
            // Four numbers are accepted as well; the fourth is ignored.
            if (n != 3 && n != 4 && n != 6) return fail("a vertex needs 3 numbers (or 6 with a colour)");
            filePositions.push_back({v[0], v[1], v[2]});
            // Pushed for each position, coloured or not, so that one index serves both lists.
            fileColors.push_back(n == 6 ? Color{v[3], v[4], v[5], 1} : Color::White());
            anyColor = anyColor || n == 6;
        }
        else if (kind == "f")
        {
            std::vector<std::uint32_t> face;
            for (std::string_view t = NextToken(line); !t.empty(); t = NextToken(line))
            {
                const std::size_t s1 = t.find('/');
                long vi = 0, ni = 0;
                // The largest size_t stands for "no normal". It is part of the corner key, so a
                // position used both with and without a normal becomes two vertices.
                std::size_t p = 0, n = static_cast<std::size_t>(-1);
                // Without a slash, s1 is npos and substr takes the whole token. Indices resolve
                // against the vertices read so far, so a face must come after its vertices, and -1
                // is the latest one above it.
                if (!ToIndex(t.substr(0, s1), vi) || !Resolve(vi, filePositions.size(), p))
                    return fail("bad vertex index in \"" + std::string(t) + "\"");
                if (s1 != std::string_view::npos)
                {
                    const std::size_t s2 = t.find('/', s1 + 1);
                    // "3/2" has no second slash and "3/2/" has nothing after it; both count as
                    // having no normal. In "3//4" the slashes are at 1 and 2, so the normal index
                    // is read from "4".
                    if (s2 != std::string_view::npos && s2 + 1 < t.size())
                    {
                        if (!ToIndex(t.substr(s2 + 1), ni) || !Resolve(ni, fileNormals.size(), n))
                            return fail("bad normal index in \"" + std::string(t) + "\"");
                    }
                }
                if (n == static_cast<std::size_t>(-1)) allNormals = false;
                // Inserts only if the pair is new, numbering it with the next free vertex; a known
                // pair gives back its existing number.
                auto [it, added] = corners.try_emplace({p, n}, static_cast<std::uint32_t>(positions.size()));
                if (added)
                {
                    positions.push_back(filePositions[p]);
                    // Up is a placeholder: a missing normal has also cleared allNormals, so
                    // RecalculateNormals runs at the end.
                    normals.push_back(n != static_cast<std::size_t>(-1) ? fileNormals[n] : Vector3::Up());
                    colors.push_back(fileColors[p]);
                }
                face.push_back(it->second);
            }
            if (face.size() < 3) return fail("a face needs at least 3 corners");
            if (subMeshes.empty()) startSubMesh();
            // Fans out from the first corner: a, b, c, d become a b c and a c d.
            for (std::size_t i = 1; i + 1 < face.size(); ++i)
                indices.insert(indices.end(), {face[0], face[i], face[i + 1]});
            subMeshes.back().indexCount =
                static_cast<std::uint32_t>(indices.size()) - subMeshes.back().indexStart;
        }
        else if (kind == "usemtl" || kind == "g" || kind == "o")
        {
            // Before the first face there is nothing to split; that face opens the first sub-mesh
            // itself.
            if (!indices.empty()) startSubMesh();
        }
        // vt, s, mtllib and anything else we do not use are skipped.
    }
    // A group or material line with no faces after it leaves an empty last sub-mesh.
    if (!subMeshes.empty() && subMeshes.back().indexCount == 0) subMeshes.pop_back();

    // Number vertices in (position, normal) order, so a file we wrote reads back in its own order.
    std::vector<std::uint32_t> remap(positions.size());
    {
        std::vector<Vector3> p2(positions.size()), n2(positions.size());
        std::vector<Color> c2(positions.size());
        std::uint32_t next = 0;
        // The map iterates in key order and holds one entry per output vertex, so each remap slot
        // gets filled. If the faces first meet position 2, then position 0, their old numbers 0
        // and 1 become 1 and 0.
        for (const auto& [key, old] : corners)
        {
            remap[old] = next;
            p2[next] = positions[old];
            n2[next] = normals[old];
            c2[next] = colors[old];
            ++next;
        }
        positions = std::move(p2);
        normals = std::move(n2);
        colors = std::move(c2);
        for (std::uint32_t& i : indices)
            i = remap[i];
    }

    Mesh result;
    result.SetPositions(std::move(positions));
    result.SetNormals(std::move(normals));
    if (anyColor) result.SetColors(std::move(colors));
    result.SetIndices(std::move(indices));
    result.SetSubMeshes(std::move(subMeshes));
    if (!allNormals) result.RecalculateNormals();
    mesh = std::move(result);
    return true;
}

bool ObjFile::Read(const std::string& path, Mesh& mesh, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = path + ": cannot open the file";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (!Parse(ss.str(), mesh, error))
    {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::string ObjFile::Format(const Mesh& mesh)
{
    std::string out = "# written by the Metro Fling runtime\n";
    char buf[160];
    const bool colors = !mesh.Colors().empty();
    for (std::size_t i = 0; i < mesh.VertexCount(); ++i)
    {
        const Vector3& p = mesh.Positions()[i];
        if (colors)
        {
            const Color& c = mesh.Colors()[i];
            // Nine significant digits bring a 32-bit float back exactly. Each number takes at most
            // 15 characters, so six fit the buffer. Alpha is not written, and Parse sets it to 1.
            std::snprintf(buf, sizeof buf, "v %.9g %.9g %.9g %.9g %.9g %.9g\n", p.x, p.y, p.z, c.r, c.g, c.b);
        }
        else
            std::snprintf(buf, sizeof buf, "v %.9g %.9g %.9g\n", p.x, p.y, p.z);
        out += buf;
    }
    for (const Vector3& n : mesh.Normals())
    {
        std::snprintf(buf, sizeof buf, "vn %.9g %.9g %.9g\n", n.x, n.y, n.z);
        out += buf;
    }
    const auto& idx = mesh.Indices();
    for (std::size_t s = 0; s < mesh.SubMeshes().size(); ++s)
    {
        const Mesh::SubMesh& sm = mesh.SubMeshes()[s];
        out += "usemtl part" + std::to_string(s) + "\n";
        // Indices left over after the last whole triangle are not written.
        for (std::uint32_t t = sm.indexStart; t + 2 < sm.indexStart + sm.indexCount; t += 3)
        {
            // Positions and normals are both written in vertex order, so one number serves for
            // both, plus 1 because OBJ counts from 1. Parse then sees pairs (0, 0), (1, 1) and so
            // on, whose sorted order is the original one; vertices no face uses are dropped.
            std::snprintf(buf, sizeof buf, "f %u//%u %u//%u %u//%u\n", idx[t] + 1, idx[t] + 1, idx[t + 1] + 1,
                          idx[t + 1] + 1, idx[t + 2] + 1, idx[t + 2] + 1);
            out += buf;
        }
    }
    return out;
}

bool ObjFile::Write(const std::string& path, const Mesh& mesh, std::string& error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
    {
        error = path + ": cannot write the file";
        return false;
    }
    out << Format(mesh);
    // Closing flushes the buffered text, so a failure such as a full disk shows in the stream
    // state tested next.
    out.close();
    if (!out)
    {
        error = path + ": writing failed";
        return false;
    }
    return true;
}

} // namespace engine
