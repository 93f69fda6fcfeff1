#pragma once
#include <cstdint>
#include <limits>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine
{

/// Queries and settings of the current runtime's physics world.
class Physics
{
public:
    /// Every layer.
    static constexpr int k_AllLayers = -1;
    /// Far enough for any ray in a scene.
    static constexpr float k_Infinity = std::numeric_limits<float>::infinity();

    /// Closest collider along `ray` within `maxDistance` on a layer in `layerMask` (bit n = layer n);
    /// triggers are skipped unless `includeTriggers`. A ray starting inside a collider does not hit it.
    static bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
                        bool includeTriggers = false);
    /// Raycast against every layer.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = k_Infinity)
    {
        return Raycast(ray, maxDistance, k_AllLayers, hit);
    }

    /// Gravity of the world (default (0, -9.81, 0)).
    static Vector3 Gravity();
    /// Sets the gravity for every body that uses it.
    static void SetGravity(const Vector3& g);

    /// Stops (or restores) contacts between objects on layers `a` and `b` (0..31).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// True when layers `a` and `b` do not touch.
    static bool GetIgnoreLayerCollision(int a, int b);
};

} // namespace engine
