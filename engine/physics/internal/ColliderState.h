#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/physics/ShapeParams.h"
#include "engine/physics/internal/BodyProxy.h"
#include "engine/physics/internal/MeshData.h"

namespace engine
{
class Collider;
}

namespace engine::physics_detail
{

/// What the world keeps for one collider: its built shape and where the shape sits (a child of a
/// body's compound, a trigger carried by a body, or a lone object of its own).
class ColliderState
{
public:
    /// State for `owner`, not in any world yet.
    explicit ColliderState(Collider& owner);
    /// Frees the lone object before the shape it uses.
    ~ColliderState();
    /// Not copied: the world and Bullet keep pointers to it.
    ColliderState(const ColliderState&) = delete;
    ColliderState& operator=(const ColliderState&) = delete;

    /// The component.
    Collider& Owner() const { return *m_owner; }
    /// The built shape as a convex shape (null for meshes or before building).
    btConvexShape* Convex() const;
    /// True when the collider was built as a trigger.
    bool IsTrigger() const { return appliedTrigger; }

    WorldImpl* world = nullptr; ///< world that knows this collider
    std::size_t knownIndex = 0; ///< index in the world's list
    std::uint32_t id = 0;       ///< order of first registration: sorts pairs and events
    bool enabled = false;       ///< the component is active and enabled
    bool bindQueued = false;    ///< waits in the world's bind queue
    bool dormant = false;       ///< a trigger that pairs only with awake triggers

    std::unique_ptr<btCollisionShape> shape; ///< the built shape (scale applied)
    std::unique_ptr<MeshData> mesh;          ///< triangles of a mesh shape
    ShapeParams applied;                     ///< the shape as built
    Vector3 appliedScale;                    ///< the object scale it was built at
    bool appliedTrigger = false;             ///< built as a trigger
    float innerRadius = 0.05f;               ///< smallest half thickness of the shape

    /// Whether any component hears this collider's reports, as last worked out (ContactTracker).
    struct Hearing
    {
        bool valid = false;
        bool triggers = true;            ///< some receiver wants trigger reports
        bool collisions = true;          ///< some receiver wants collision reports
        const BodyProxy* body = nullptr; ///< `body` then
        std::uint32_t version = 0;       ///< the object's components version then
        std::uint32_t bodyVersion = 0;   ///< the body's object's components version then
        std::uint32_t anyVersion = 0;    ///< SceneObject::AnyComponentsVersion then
    } hearing;

    BodyProxy* body = nullptr;       ///< body holding this collider (compound child or carried trigger)
    std::unique_ptr<BodyProxy> lone; ///< own Bullet object (static scenery or trigger)
    btTransform local = btTransform::getIdentity(); ///< pose relative to `body`
    bool onBodyObject = false;    ///< on `body`'s own object (`local` follows only centre and scale)
    std::uint32_t localStamp = 0; ///< ChangeStampBelow(body) when `local` was last worked out

private:
    Collider* m_owner;
};

} // namespace engine::physics_detail
