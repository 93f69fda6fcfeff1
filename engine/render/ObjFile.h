#pragma once
#include <string>
#include <string_view>

#include "engine/render/Mesh.h"

namespace engine
{

/// Reads and writes the small Wavefront OBJ subset our own mesh files use: `v x y z [r g b]`,
/// `vn`, `f` with `v`, `v/t`, `v//n` or `v/t/n` corners (polygons become fans, negative indices
/// count back), and `usemtl` / `g` / `o` starting a new sub-mesh. Texture coordinates are ignored.
class ObjFile
{
public:
    /// Parses OBJ text into `mesh`; false with a message naming the line on bad input.
    static bool Parse(std::string_view text, Mesh& mesh, std::string& error);
    /// Reads an OBJ file into `mesh`; false with the path and the problem in `error`.
    static bool Read(const std::string& path, Mesh& mesh, std::string& error);
    /// OBJ text for `mesh` (vertex colours when it has them, one `usemtl` per sub-mesh).
    static std::string Format(const Mesh& mesh);
    /// Writes `mesh` to `path`; false with a message when the file cannot be written.
    static bool Write(const std::string& path, const Mesh& mesh, std::string& error);
};

} // namespace engine
