/*
 * Builds a proxy's Bullet body and finds the collider behind a contact's child index.
 */
#include "engine/physics/internal/BodyProxy.h"

#include "engine/physics/internal/ColliderState.h"

namespace engine::physics_detail
{

btCollisionShape* EmptyShape()
{
    // Shared by all proxies, so none of them may free it.
    static btEmptyShape shape;
    return &shape;
}

BodyProxy::BodyProxy(RigidBody* body, ColliderState* loneOwner) : rigidBody(body), lone(loneOwner)
{
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, EmptyShape(), btVector3(0, 0, 0));
    object = std::make_unique<btRigidBody>(info);
    object->setUserPointer(this);
}

BodyProxy::~BodyProxy() = default;

bool BodyProxy::IsTrigger() const
{
    return lone && lone->IsTrigger();
}

ColliderState* BodyProxy::ColliderAt(int index) const
{
    if (lone) return lone;
    if (children.empty()) return nullptr;
    // Without a compound the single child is the whole shape, so the index is ignored.
    if (!compound) return children.front();
    if (index < 0 || static_cast<std::size_t>(index) >= children.size()) return nullptr;
    return children[static_cast<std::size_t>(index)];
}

} // namespace engine::physics_detail
