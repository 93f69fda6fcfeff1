/*
 * Chooses the mesh to draw: one set in code returns at once, otherwise the library is asked for
 * the file or the primitive. The answer is kept beside the field values that produced it, and each
 * call compares the two.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Log.h"
#include "engine/data/Registry.h"
#include "engine/render/MeshLibrary.h"

namespace engine
{

std::shared_ptr<const Mesh> MeshFilter::SharedMesh() const
{
    if (m_codeMesh) return m_codeMesh;
    // While a file is named, shape and size are left out of the comparison, since they do not
    // affect the result.
    const bool same = m_cacheValid && m_cachedFile == m_file &&
                      (!m_file.empty() || (m_cachedPrimitive == m_primitive && m_cachedSize.x == m_size.x &&
                                           m_cachedSize.y == m_size.y && m_cachedSize.z == m_size.z));
    if (same) return m_cached;
    // Set before the lookup so that a null answer is cached too.
    m_cacheValid = true;
    m_cachedPrimitive = m_primitive;
    m_cachedSize = m_size;
    m_cachedFile = m_file;
    if (m_file.empty())
        m_cached = MeshLibrary::Primitive(m_primitive, m_size);
    else
    {
        std::string error;
        m_cached = MeshLibrary::File(m_file, error);
        // Reported once per change of the file name: the cache remembers the failure.
        if (!m_cached) Log::Error("MeshFilter on \"" + Name() + "\": " + error);
    }
    return m_cached;
}

void MeshFilter::Register(Registry& r)
{
    r.Component<MeshFilter>("MeshFilter")
        .Field("primitive", &MeshFilter::m_primitive)
        .Field("size", &MeshFilter::m_size)
        .Field("file", &MeshFilter::m_file);
}

} // namespace engine
