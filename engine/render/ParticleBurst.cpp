/*
 * Simulates short-lived particles on the CPU. Play appends a burst to the particle list, OnUpdate
 * ages and moves what is there and drops the expired, and Collect turns the rest into billboards
 * without changing them. Random choices come from the component's own generator, so the number and
 * order of NextRandom calls shape each burst.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Registry.h"
#include "engine/math/Mathf.h"
#include "engine/render/FrameBuilder.h"

namespace engine
{

ParticleBurst::ParticleBurst()
{
    static std::atomic<std::uint32_t> instances{0};
    // The final OR keeps the state from being zero, a value xorshift could never leave.
    m_randomState = 0x9E3779B9u * (++instances) | 1u;
}

float ParticleBurst::NextRandom()
{
    // xorshift32: cheap, and the same sequence on every run.
    std::uint32_t x = m_randomState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    m_randomState = x;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never reaches 1.
    return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

void ParticleBurst::Play()
{
    Play(GetTransform().Position());
}

void ParticleBurst::Play(const Vector3& position)
{
    for (int i = 0; i < m_count; ++i)
    {
        // A uniformly spread direction, then tipped upwards by the bias.
        const float z = NextRandom() * 2 - 1, a = NextRandom() * 2 * Mathf::PI;
        // An even z with an even angle covers the sphere evenly; the max stops rounding from
        // giving a negative root.
        const float r = std::sqrt(std::max(0.0f, 1 - z * z));
        const Vector3 dir =
            (Vector3{r * std::cos(a), z, r * std::sin(a)} + Vector3::Up() * m_upwardBias).Normalized();
        Particle p;
        p.position = position;
        p.velocity = dir * (m_speed * (0.5f + 0.5f * NextRandom()));
        // With 4 colours a draw of 0.6 gives 2.4, so index 2.
        p.color = m_colors.empty()
                      ? Color::White()
                      : m_colors[std::min(static_cast<std::size_t>(NextRandom() * m_colors.size()),
                                          m_colors.size() - 1)];
        p.age = 0;
        // The floor keeps Collect's age / life from dividing by zero when the lifetime is 0.
        p.life = std::max(m_lifetime * (0.7f + 0.3f * NextRandom()), 1e-3f);
        m_particles.push_back(p);
    }
}

void ParticleBurst::OnEnable()
{
    Renderer::OnEnable();
    // Room for one burst from the start: a burst played in the middle of play allocates nothing.
    if (m_count > 0) m_particles.reserve(static_cast<std::size_t>(m_count));
    if (m_playOnEnable) Play();
}

void ParticleBurst::OnDisable()
{
    Renderer::OnDisable();
    m_particles.clear();
}

void ParticleBurst::OnUpdate()
{
    if (m_particles.empty()) return;
    const float dt = Time::DeltaTime();
    for (Particle& p : m_particles)
    {
        p.age += dt;
        // Velocity changes before position, so this step already moves with the new speed.
        p.velocity.y -= m_gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleBurst::Collect(FrameBuilder& builder)
{
    for (const Particle& p : m_particles)
    {
        // At t = 0.75 the alpha is halved, and the default sizes give 0.25 - 0.2 * 0.75 = 0.1.
        const float t = Mathf::Clamp01(p.age / p.life);
        Color c = p.color;
        // Full colour for the first half of its life, then fading out.
        c.a *= t < 0.5f ? 1.0f : 1.0f - (t - 0.5f) * 2;
        builder.AddBillboard(p.position, Mathf::LerpUnclamped(m_startSize, m_endSize, t), c);
    }
}

void ParticleBurst::Register(Registry& r)
{
    r.Component<ParticleBurst>("ParticleBurst")
        .Field("count", &ParticleBurst::m_count)
        .Field("lifetime", &ParticleBurst::m_lifetime)
        .Field("speed", &ParticleBurst::m_speed)
        .Field("gravity", &ParticleBurst::m_gravity)
        .Field("startSize", &ParticleBurst::m_startSize)
        .Field("endSize", &ParticleBurst::m_endSize)
        .Field("colors", &ParticleBurst::m_colors)
        .Field("upwardBias", &ParticleBurst::m_upwardBias)
        .Field("playOnEnable", &ParticleBurst::m_playOnEnable);
}

} // namespace engine
