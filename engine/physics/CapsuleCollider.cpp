/*
 * Packs the capsule's current fields into a fresh ShapeParams, correcting only the axis, and
 * registers them for scene data.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/data/Registry.h"

namespace engine
{

ShapeParams CapsuleCollider::Shape() const
{
    ShapeParams p;
    p.kind = ShapeKind::Capsule;
    p.center = center;
    p.radius = radius;
    p.height = height;
    // An axis outside 0..2 falls back to Y: 3 and -1 both become 1.
    p.direction = direction < 0 || direction > 2 ? 1 : direction;
    return p;
}

void CapsuleCollider::Register(Registry& r)
{
    r.Component<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

} // namespace engine
