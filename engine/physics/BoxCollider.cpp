/*
 * Packs the box's current centre and edge lengths into a fresh ShapeParams, and registers size
 * beside the Collider fields.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/data/Registry.h"

namespace engine
{

ShapeParams BoxCollider::Shape() const
{
    ShapeParams p;
    p.kind = ShapeKind::Box;
    p.center = center;
    p.size = size;
    return p;
}

void BoxCollider::Register(Registry& r)
{
    r.Component<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &BoxCollider::size);
}

} // namespace engine
