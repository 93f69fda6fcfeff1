/*
 * Static front door to the physics world: each call looks up the current runtime's world and
 * forwards to it, keeping no state here.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine
{

namespace
{
PhysicsWorld& World()
{
    // Looked up anew on each call, so a change of current runtime takes effect at once.
    return Runtime::Current().Module<PhysicsWorld>();
}
} // namespace

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit, bool includeTriggers)
{
    return World().Raycast(ray, maxDistance, layerMask, hit, includeTriggers);
}

Vector3 Physics::Gravity()
{
    return World().Gravity();
}
void Physics::SetGravity(const Vector3& g)
{
    World().SetGravity(g);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore)
{
    World().IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b)
{
    return World().GetIgnoreLayerCollision(a, b);
}

} // namespace engine
