#include "engine/physics/internal/ColliderState.h"

namespace engine::physics_detail
{

ColliderState::ColliderState(Collider& owner) : m_owner(&owner) {}

ColliderState::~ColliderState()
{
    // The lone object refers to the shape: drop the object first.
    lone.reset();
}

btConvexShape* ColliderState::Convex() const
{
    if (!shape || !shape->isConvex()) return nullptr;
    return static_cast<btConvexShape*>(shape.get());
}

} // namespace engine::physics_detail
