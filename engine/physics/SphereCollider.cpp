/*
 * Describes a sphere by copying its centre and unscaled radius into a ShapeParams, and registers
 * the radius on top of Collider's fields.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/data/Registry.h"

namespace engine
{

ShapeParams SphereCollider::Shape() const
{
    ShapeParams p;
    p.kind = ShapeKind::Sphere;
    p.center = center;
    p.radius = radius;
    return p;
}

void SphereCollider::Register(Registry& r)
{
    r.Component<SphereCollider>("SphereCollider").Base<Collider>().Field("radius", &SphereCollider::radius);
}

} // namespace engine
