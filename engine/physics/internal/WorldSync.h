#pragma once

namespace engine::physics_detail
{

class BodyProxy;
class ColliderState;
class WorldImpl;

/// Keeps the Bullet objects in step with their components before each step (fields, layers,
/// transforms, joints) and writes dynamic bodies' poses back afterwards.
class WorldSync
{
public:
    /// Gives Bullet a body's fields; `all` gives every one, otherwise only those that changed.
    static void ApplySettings(WorldImpl& w, BodyProxy& b, bool all);
    /// Mass, inertia and kinematic flags (mass 0 would make Bullet call it static).
    static void ApplyMass(WorldImpl& w, BodyProxy& b);
    /// World gravity, or none (kinematic bodies and useGravity off).
    /// Lets the body sleep at rest or keeps it awake, as its field says.
    static void ApplySleep(BodyProxy& b);
    static void ApplyGravity(WorldImpl& w, BodyProxy& b);
    /// Bullet CCD with a swept sphere inside the shape.
    static void ApplyCcd(WorldImpl& w, BodyProxy& b);
    /// Turns a static lone collider into a kinematic one the first time code moves it.
    static void MakeLoneKinematic(WorldImpl& w, BodyProxy& lone);

    /// Re-adds every object when the layer matrix changed (live proxies keep their old pairs).
    static void ApplyFilters(WorldImpl& w);
    /// Notices collider field, scale, layer and pose changes.
    static void SyncColliders(WorldImpl& w);
    /// A lone collider follows its transform when code moved it.
    static void FollowTransform(WorldImpl& w, ColliderState& s);
    /// A collider below its body's object keeps its offset in the body's shape up to date.
    static void FollowBodyPart(WorldImpl& w, ColliderState& s, bool scaleChanged);
    /// Notices body field and layer changes; kinematic bodies follow, moved dynamic ones jump.
    static void SyncBodies(WorldImpl& w);
    /// Makes and drops joint links as their bodies come and go.
    static void SyncJoints(WorldImpl& w);
    /// Writes awake dynamic bodies' poses to their transforms, parents first.
    static void WriteBack(WorldImpl& w);
};

} // namespace engine::physics_detail
