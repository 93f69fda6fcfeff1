#pragma once
// Internal: turns walkable triangles into Detour mesh data with Recast.
#include <string>

#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavSettings.h"

namespace engine::nav
{

/// Voxelizes triangles and builds one Detour tile of walkable polygons.
class NavMeshBuilder
{
public:
    /// Builds tile data (owned by the caller, free with dtFree) or returns false with `error` set.
    static bool Build(const NavGeometry& geometry, const NavSettings& settings, unsigned char*& data,
                      int& dataSize, std::string& error);
};

} // namespace engine::nav
