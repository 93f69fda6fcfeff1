/*
 * Forwards the nearest-point query to the current runtime's NavigationWorld, and reports a miss
 * itself when there is no runtime.
 */
#include "engine/navigation/NavMesh.h"

#include <limits>

#include "engine/core/Runtime.h"
#include "engine/navigation/NavigationWorld.h"

namespace engine
{

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask)
{
    if (Runtime::HasCurrent())
        return Runtime::Current().Module<NavigationWorld>().SamplePosition(source, hit, maxDistance,
                                                                           areaMask);
    // An infinite distance keeps this miss from looking like a close hit.
    hit.position = source;
    hit.distance = std::numeric_limits<float>::infinity();
    hit.hit = false;
    return false;
}

} // namespace engine
