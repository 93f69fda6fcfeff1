#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine
{

class Registry;

/// Marks walkable geometry for the walkable mesh: the top face of a box (center and size in the
/// object's local space), or, when `triangles` is not empty, those triangles instead (local space,
/// three points each). The mesh is built when the scene is built or NavigationWorld::Rebuild runs.
class NavWalkable : public Component
{
public:
    /// Registers the scene-data fields.
    static void Register(Registry& r);

    /// Box center in local space.
    Vector3 Center() const { return m_center; }
    /// Sets the box center in local space.
    void SetCenter(const Vector3& c) { m_center = c; }
    /// Box size in local space.
    Vector3 Size() const { return m_size; }
    /// Sets the box size in local space.
    void SetSize(const Vector3& s) { m_size = s; }
    /// Area index 0..15; 0 is the default walkable area (mask bit 1 << index).
    int Area() const { return m_area; }
    /// Sets the area index (clamped to 0..15 at build time).
    void SetArea(int area) { m_area = area; }
    /// Local-space triangles (three points each) used instead of the box when not empty.
    const std::vector<Vector3>& Triangles() const { return m_triangles; }
    /// Replaces the triangles.
    void SetTriangles(std::vector<Vector3> triangles) { m_triangles = std::move(triangles); }

    /// Appends this object's walkable triangles in world space (three points each).
    void AppendWorldTriangles(std::vector<Vector3>& out) const;

private:
    Vector3 m_center;
    Vector3 m_size = Vector3::One();
    int m_area = 0;
    std::vector<Vector3> m_triangles;
};

} // namespace engine
