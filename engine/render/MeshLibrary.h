#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveType.h"

namespace engine
{

/// Process-wide cache of shared meshes: generated primitives by shape and size, OBJ files by path.
/// Cached meshes are never changed, so renderers may share them freely.
class MeshLibrary
{
public:
    /// The generated primitive (one instance per shape and size); null for PrimitiveType::None.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type, const Vector3& size);
    /// The mesh of an OBJ file, read on first use. `path` is absolute or relative to the content
    /// folder (AssetDatabase::Global()); null with `error` set when it cannot be read.
    static std::shared_ptr<const Mesh> File(std::string_view path, std::string& error);
    /// Forgets every cached mesh (renderers keep the ones they hold).
    static void Clear();
};

} // namespace engine
