#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine
{

class Registry;

/// Bursts of coloured camera-facing squares: Play() throws Count() of them out from a point, each
/// with a colour picked from Colors(), flying at about Speed() (biased upwards), falling with
/// Gravity(), shrinking from StartSize() to EndSize() and fading over about Lifetime() seconds of
/// scaled time. Particles live in world space, so moving the object does not drag them along.
class ParticleBurst : public Renderer
{
public:
    /// Each burst component gets its own random sequence.
    ParticleBurst();

    /// Particles per burst.
    int Count() const { return m_count; }
    void SetCount(int count) { m_count = count; }
    /// Seconds a particle lives (each one lives 70-100% of it).
    float Lifetime() const { return m_lifetime; }
    void SetLifetime(float seconds) { m_lifetime = seconds; }
    /// Starting speed in units per second (each one 50-100% of it).
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    /// Downward acceleration in units per second squared.
    float Gravity() const { return m_gravity; }
    void SetGravity(float g) { m_gravity = g; }
    /// Side of a particle when thrown.
    float StartSize() const { return m_startSize; }
    void SetStartSize(float s) { m_startSize = s; }
    /// Side of a particle when it dies.
    float EndSize() const { return m_endSize; }
    void SetEndSize(float s) { m_endSize = s; }
    /// Colours particles are given, picked at random (white when empty).
    const std::vector<Color>& Colors() const { return m_colors; }
    void SetColors(std::vector<Color> colors) { m_colors = std::move(colors); }
    /// 0 throws in every direction alike; larger values throw more upwards.
    float UpwardBias() const { return m_upwardBias; }
    void SetUpwardBias(float bias) { m_upwardBias = bias; }
    /// Whether enabling the component plays a burst at its object.
    bool PlayOnEnable() const { return m_playOnEnable; }
    void SetPlayOnEnable(bool play) { m_playOnEnable = play; }

    /// Starts a burst at the object's position, or at `position` (world); bursts add up.
    void Play();
    void Play(const Vector3& position);
    /// Removes every live particle.
    void Stop() { m_particles.clear(); }
    /// True while any particle lives.
    bool IsPlaying() const { return !m_particles.empty(); }
    /// Number of live particles.
    int AliveCount() const { return static_cast<int>(m_particles.size()); }

    /// Adds one camera-facing square per live particle.
    void Collect(FrameBuilder& builder) override;

    /// Scene-data registration: "count", "lifetime", "speed", "gravity", "startSize", "endSize",
    /// "colors", "upwardBias", "playOnEnable".
    static void Register(Registry& r);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    struct Particle
    {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float age;
        float life;
    };
    float NextRandom();

    int m_count = 16;
    float m_lifetime = 0.8f;
    float m_speed = 4;
    float m_gravity = 9.81f;
    float m_startSize = 0.25f;
    float m_endSize = 0.05f;
    std::vector<Color> m_colors{
        {1, 0.36f, 0.36f, 1}, {1, 0.8f, 0.2f, 1}, {0.3f, 0.8f, 0.45f, 1}, {0.3f, 0.6f, 1, 1}};
    float m_upwardBias = 0.6f;
    bool m_playOnEnable = false;
    std::vector<Particle> m_particles;
    // Its own generator: effects must not shift the game's seeded random sequence.
    std::uint32_t m_randomState;
};

} // namespace engine
