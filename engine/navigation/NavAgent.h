#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine
{

class Registry;
class NavigationWorld;
namespace nav
{
class NavCrowd;
}

/// Walks its object over the walkable mesh as one member of the runtime's crowd. When enabled it
/// joins the crowd at its object's position (snapped onto the mesh within
/// NavSettings::joinDistance; farther away it stays off the mesh and does not move); disabled, it
/// leaves. Each frame, on scaled time, it moves its object and turns it towards its velocity.
/// Moving the object's transform from outside while enabled acts like Warp.
class NavAgent : public Component
{
public:
    /// Registers the scene-data fields.
    static void Register(Registry& r);

    /// Asks for a path to the walkable point nearest `target`; false when off the mesh or no
    /// walkable point is near `target`.
    bool SetDestination(const Vector3& target);
    /// The destination last set (snapped onto the mesh).
    Vector3 Destination() const { return m_destination; }
    /// Drops the destination; the agent slows to a stop.
    void ResetPath();

    /// Top speed in units per second.
    float Speed() const { return m_speed; }
    /// Sets the top speed.
    void SetSpeed(float speed);
    /// Turning speed in degrees per second.
    float AngularSpeed() const { return m_angularSpeed; }
    /// Sets the turning speed.
    void SetAngularSpeed(float degreesPerSecond) { m_angularSpeed = degreesPerSecond; }
    /// Largest change of velocity per second.
    float Acceleration() const { return m_acceleration; }
    /// Sets the acceleration.
    void SetAcceleration(float acceleration);
    /// The agent stops once its remaining distance is at most this.
    float StoppingDistance() const { return m_stoppingDistance; }
    /// Sets the stopping distance.
    void SetStoppingDistance(float distance) { m_stoppingDistance = distance; }
    /// Radius other agents keep clear of.
    float Radius() const { return m_radius; }
    /// Sets the radius.
    void SetRadius(float radius);
    /// Height of the agent.
    float Height() const { return m_height; }
    /// Sets the height.
    void SetHeight(float height);
    /// Whether the agent turns its object towards its velocity.
    bool UpdateRotation() const { return m_updateRotation; }
    /// Switches turning on or off.
    void SetUpdateRotation(bool update) { m_updateRotation = update; }

    /// True while the agent holds still on its path.
    bool IsStopped() const { return m_isStopped; }
    /// Holds the agent (it slows to a stop, keeping its destination) or lets it go on.
    void SetIsStopped(bool stopped);

    /// True when enabled and standing on the walkable mesh.
    bool IsOnNavMesh() const;
    /// Current velocity in units per (scaled) second; zero off the mesh.
    Vector3 Velocity() const;
    /// Distance left along the path (straight-line while the path is being computed; 0 without a
    /// destination; infinity when no path was found).
    float RemainingDistance() const;
    /// True when a destination is set and a path to it exists.
    bool HasPath() const;
    /// True while the path to the destination is being computed.
    bool PathPending() const;
    /// Moves the object to `position` and joins the crowd there; returns IsOnNavMesh().
    bool Warp(const Vector3& position);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class nav::NavCrowd;
    // The crowd of the current runtime, or null (made on first use when `create`).
    static nav::NavCrowd* Crowd(bool create);

    float m_speed = 3.5f;
    float m_angularSpeed = 120.0f;
    float m_acceleration = 8.0f;
    float m_stoppingDistance = 0.0f;
    float m_radius = 0.3f;
    float m_height = 2.0f;
    bool m_updateRotation = true;
    bool m_isStopped = false;

    Vector3 m_destination;
    bool m_hasDestination = false;
    bool m_arrived = false;
    int m_entry = -1; // index in the crowd's table while enabled
};

} // namespace engine
