#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveType.h"

namespace engine
{

class Registry;

/// Gives its object's MeshRenderer a mesh: one set in code, else an OBJ file, else a generated
/// primitive of `size` (scene data: {"type": "MeshFilter", "primitive": "Box", "size": [1, 2, 1]}).
class MeshFilter : public Component
{
public:
    /// Shape generated when no mesh or file is given (Box by default).
    PrimitiveType Primitive() const { return m_primitive; }
    void SetPrimitive(PrimitiveType type) { m_primitive = type; }
    /// Size of the generated shape (see PrimitiveType).
    const Vector3& Size() const { return m_size; }
    void SetSize(const Vector3& size) { m_size = size; }
    /// OBJ file, absolute or relative to the content folder; empty for none.
    const std::string& File() const { return m_file; }
    void SetFile(std::string path) { m_file = std::move(path); }

    /// The mesh to draw, or null (made or read on first use and whenever the fields change).
    const Mesh* GetMesh() const { return SharedMesh().get(); }
    std::shared_ptr<const Mesh> SharedMesh() const;
    /// Sets a mesh made in code (it wins over the file and the primitive); null clears it.
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh) { m_codeMesh = std::move(mesh); }

    /// Scene-data registration: "primitive", "size", "file".
    static void Register(Registry& r);

private:
    PrimitiveType m_primitive = PrimitiveType::Box;
    Vector3 m_size = Vector3::One();
    std::string m_file;
    std::shared_ptr<const Mesh> m_codeMesh;

    // What the cached mesh was made from, so data loads that set fields directly are noticed.
    mutable std::shared_ptr<const Mesh> m_cached;
    mutable PrimitiveType m_cachedPrimitive = PrimitiveType::None;
    mutable Vector3 m_cachedSize;
    mutable std::string m_cachedFile;
    mutable bool m_cacheValid = false;
};

} // namespace engine
