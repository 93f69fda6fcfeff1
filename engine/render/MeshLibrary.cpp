/*
 * Keeps one shared mesh per key in two process-wide maps, building or reading it on the first
 * request. Generated shapes are stored directly, while files must be read and pass Validate before
 * they are stored.
 */
#include "engine/render/MeshLibrary.h"

#include <filesystem>
#include <map>
#include <tuple>

#include "engine/data/AssetDatabase.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/ObjFile.h"

namespace engine
{
namespace
{

struct Caches
{
    std::map<std::tuple<int, float, float, float>, std::shared_ptr<const Mesh>> primitives;
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> files;
};

Caches& Cache()
{
    static Caches caches;
    return caches;
}

} // namespace

std::shared_ptr<const Mesh> MeshLibrary::Primitive(PrimitiveType type, const Vector3& size)
{
    if (type == PrimitiveType::None) return nullptr;
    // The key holds the exact floats, so sizes 1 and 1.001 are separate meshes.
    auto& slot = Cache().primitives[{static_cast<int>(type), size.x, size.y, size.z}];
    if (!slot) slot = std::make_shared<const Mesh>(MeshPrimitives::Create(type, size));
    return slot;
}

std::shared_ptr<const Mesh> MeshLibrary::File(std::string_view path, std::string& error)
{
    std::filesystem::path full(path);
    if (full.is_relative()) full = std::filesystem::path(AssetDatabase::Global().ContentRoot()) / full;
    // Normalising the text lets "a/../b.obj" and "b.obj" share one entry.
    const std::string key = full.lexically_normal().string();
    auto& files = Cache().files;
    if (auto it = files.find(key); it != files.end()) return it->second;
    auto mesh = std::make_shared<Mesh>();
    // Failures are not stored, so the next request for the path reads it again.
    if (!ObjFile::Read(key, *mesh, error)) return nullptr;
    if (std::string problem = mesh->Validate(); !problem.empty())
    {
        error = key + ": " + problem;
        return nullptr;
    }
    files.emplace(key, mesh);
    return mesh;
}

void MeshLibrary::Clear()
{
    Cache().primitives.clear();
    Cache().files.clear();
}

} // namespace engine
