// The crowd workload of the Godot 3 peer (../shared/peers/godot3/README.md), run on our physics
// module through its public API (--engine, the default) or on raw Bullet (--raw) to show the
// module's own overhead. Prints the peer's RESULT / SUMMARY lines.
//
//   crowd_peer [--engine|--raw|--raw-capsule-box] [N] [frames] [warmup] [seed]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/peer/CrowdBackend.h"

namespace
{

// Same sizes and rules as the peer's script.
constexpr float k_FloorX = 40, k_FloorZ = 30;
// Start positions and targets are drawn from this area, which lies 2 inside the floor on each
// side: (40 - 36) / 2 and (30 - 26) / 2.
constexpr float k_SpawnX = 36, k_SpawnZ = 26;
constexpr float k_MinSpacing = 0.7f;
constexpr float k_CapHeight = 1.2f;
constexpr float k_AreaXs[3] = {-12, 0, 12};
constexpr float k_AreaY = 1.6f, k_AreaZ = -10;
// Counted in frames of 1/60 s: a round of flings every 2 s, and at most 2 s without steering for a
// flung capsule.
constexpr int k_FlingEvery = 120, k_FlingCount = 10, k_StunFrames = 120;
constexpr float k_SteerGain = 0.2f, k_ArriveDistance = 0.5f, k_TargetRange = 6;
// Heights of the capsule's centre. One standing on the floor has it at 0.6, so 0.7 leaves 0.1 of
// slack for "landed".
constexpr float k_FallY = -5, k_LandedY = k_CapHeight * 0.5f + 0.1f, k_Gravity = 9.8f;
constexpr int k_BlockFrames = 120;

// PCG32 seeded the way the peer's generator is (seed, default stream).
class Pcg32
{
public:
    // The increment must be odd for the generator to have its full period, hence the | 1. The
    // order step, add seed, step is part of the sequence: changing it changes each later draw.
    explicit Pcg32(std::uint64_t seed)
    {
        m_inc = (k_DefaultStream << 1u) | 1u;
        Next();
        m_state += seed;
        Next();
    }
    // The output is made from the state before the step, and its top five bits choose the
    // rotation. The & 31 turns a rotation of 0 into a left shift by 0; a shift by 32 would be
    // undefined.
    std::uint32_t Next()
    {
        const std::uint64_t old = m_state;
        m_state = old * 6364136223846793005ULL + m_inc;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
    }
    // Both ends can come up: the largest draws round to 2^32 as floats, the same as the divisor,
    // which gives a ratio of 1.
    float Range(float from, float to)
    {
        return static_cast<float>(Next()) / static_cast<float>(0xFFFFFFFFu) * (to - from) + from;
    }
    // Both ends are included: RangeInt(0, 99) takes the draw modulo 100. Needs to >= from.
    int RangeInt(int from, int to)
    {
        return static_cast<int>(Next() % static_cast<std::uint32_t>(to - from + 1)) + from;
    }

private:
    static constexpr std::uint64_t k_DefaultStream = 1442695040888963407ULL;
    std::uint64_t m_state = 0;
    std::uint64_t m_inc = 0;
};

// capsuleBox matters only while raw is set: "--raw-capsule-box --engine" leaves it true but still
// runs the engine backend.
struct Options
{
    bool raw = false;
    bool capsuleBox = false; // raw Bullet with the module's capsule-box contacts
    int n = 100, frames = 1200, warmup = 60;
    std::uint64_t seed = 12345;
};

// Flags may stand anywhere, while numbers go by position: "500 --raw 600" sets n to 500 and frames
// to 600 and keeps the default warm-up and seed. Numbers after the fourth are ignored.
bool Parse(int argc, char** argv, Options& o)
{
    std::vector<long> numbers;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--raw")
            o.raw = true;
        else if (a == "--raw-capsule-box")
            o.raw = o.capsuleBox = true;
        else if (a == "--engine")
            o.raw = false;
        else
        {
            char* end = nullptr;
            const long v = std::strtol(a.c_str(), &end, 10);
            // Rejects trailing characters, as in "12x", and negative values. A misspelt flag ends
            // up here as well.
            if (!end || *end || v < 0)
            {
                std::fprintf(
                    stderr,
                    "crowd_peer: '%s' is not a count (usage: [--engine|--raw|--raw-capsule-box] [N] [frames] "
                    "[warmup] [seed])\n",
                    a.c_str());
                return false;
            }
            numbers.push_back(v);
        }
    }
    if (numbers.size() > 0) o.n = static_cast<int>(numbers[0]);
    if (numbers.size() > 1) o.frames = static_cast<int>(numbers[1]);
    if (numbers.size() > 2) o.warmup = static_cast<int>(numbers[2]);
    if (numbers.size() > 3) o.seed = static_cast<std::uint64_t>(numbers[3]);
    if (o.n < 1 || o.frames < 1)
    {
        std::fprintf(stderr, "crowd_peer: N and frames must be at least 1\n");
        return false;
    }
    return true;
}

// User plus system time summed over all threads of the process, so it can exceed the wall time
// when work runs in parallel.
double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Drives the capsules through the backend: Build once, then Frame for each step, then Report.
// Entry i of m_targets, m_speeds and m_stun belongs to the backend's capsule i, so each AddCapsule
// needs its three push_backs. The options and the backend are held by reference and must outlive
// this object.
class Crowd
{
public:
    Crowd(const Options& o, CrowdBackend& backend) : m_o(o), m_b(backend), m_rng(o.seed) {}

    void Build()
    {
        m_b.SetGravity(k_Gravity);
        m_b.AddFloor(k_FloorX, 1, k_FloorZ);
        for (float x : k_AreaXs)
            m_b.AddArea({x, k_AreaY, k_AreaZ}, {4, 3, 1});
        // A grid in the proportions of the spawn area. For n = 100, sqrt(100 * 36 / 26) = 11.8
        // gives 12 columns, and 100 / 12 gives 9 rows.
        int cols = static_cast<int>(std::ceil(std::sqrt(m_o.n * k_SpawnX / k_SpawnZ)));
        int rows = static_cast<int>(std::ceil(static_cast<float>(m_o.n) / static_cast<float>(cols)));
        if (k_SpawnX / static_cast<float>(cols) < k_MinSpacing ||
            k_SpawnZ / static_cast<float>(rows) < k_MinSpacing)
        {
            // Too many for one layer at the minimum spacing: use the tightest grid, 51 by 37 =
            // 1,887 places, and stack the rest. With n = 2,000, 113 capsules go to a second layer.
            cols = static_cast<int>(k_SpawnX / k_MinSpacing);
            rows = static_cast<int>(k_SpawnZ / k_MinSpacing);
        }
        const int perLayer = cols * rows;
        const float dx = k_SpawnX / static_cast<float>(cols), dz = k_SpawnZ / static_cast<float>(rows);
        for (int i = 0; i < m_o.n; ++i)
        {
            const int layer = i / perLayer, k = i % perLayer, c = k % cols, r = k / cols;
            // The draws for a capsule come in a fixed order: x, z, target x, target z, speed.
            // Separate statements keep it so; reordering them gives another crowd for the same
            // seed.
            const float x = -k_SpawnX * 0.5f + (static_cast<float>(c) + 0.5f) * dx + m_rng.Range(-0.1f, 0.1f);
            // The lowest layer starts with its feet 1 above the floor and drops. Layers 1.5 apart
            // leave 0.3 between capsules 1.2 high.
            const float y = 1.0f + k_CapHeight * 0.5f + static_cast<float>(layer) * 1.5f;
            const float z = -k_SpawnZ * 0.5f + (static_cast<float>(r) + 0.5f) * dz + m_rng.Range(-0.1f, 0.1f);
            m_b.AddCapsule({x, y, z});
            m_targets.push_back(NextTarget({x, y, z}));
            m_speeds.push_back(m_rng.Range(1.0f, 1.6f));
            m_stun.push_back(0);
        }
    }

    // One physics frame: the script's steering and flings, then the step.
    void Frame(int frame)
    {
        Steer();
        // The + 1 keeps frame 0 free of flings: the first round is in frame 119, the next in 239.
        if ((frame + 1) % k_FlingEvery == 0) Fling();
        m_b.Step(1.0f / 60);
    }

    // The arguments ending in 0 are counter values from the end of the warm-up, subtracted to get
    // the measured part. The enter and exit totals and the respawns cover the whole run.
    void Report(int frames, double wallMs, double cpuMs, const std::vector<double>& blocks, int enter0,
                int exit0, int flings0, int arrivals0) const
    {
        int onFloor = 0, upright = 0, walkers = 0;
        double speedSum = 0;
        for (int i = 0; i < m_o.n; ++i)
        {
            const Vec3 p = m_b.Position(i);
            if (p.y > 0 && p.y < 2 && std::fabs(p.x) <= k_FloorX * 0.5f && std::fabs(p.z) <= k_FloorZ * 0.5f)
                ++onFloor;
            // A cosine of 0.99 allows a tilt of about 8 degrees.
            if (m_b.UpDotY(i) > 0.99f) ++upright;
            // Flung capsules are left out of the mean speed, which is about walking. With no
            // walkers, the max below makes the mean 0 instead of dividing by zero.
            if (m_stun[static_cast<std::size_t>(i)] == 0)
            {
                const Vec3 v = m_b.Velocity(i);
                speedSum += std::sqrt(v.x * v.x + v.z * v.z);
                ++walkers;
            }
        }
        std::string blockList;
        for (double b : blocks)
        {
            if (!blockList.empty()) blockList += ',';
            blockList += std::to_string(b);
        }
        std::printf(
            "RESULT {\"backend\":\"%s\",\"n\":%d,\"frames\":%d,\"warmup\":%d,\"wall_ms_per_frame\":%.4f,"
            "\"cpu_ms_per_frame\":%.4f,\"block_wall_ms_per_frame\":[%s],\"enter\":%d,\"exit\":%d,"
            "\"enter_total\":%d,\"exit_total\":%d,\"flings\":%d,\"arrivals\":%d,\"respawns\":%d,"
            "\"on_floor\":%d,\"upright\":%d,\"walkers\":%d,\"mean_walk_speed\":%.3f}\n",
            Name(), m_o.n, frames, m_o.warmup, wallMs / frames, cpuMs / frames, blockList.c_str(),
            m_b.Enters() - enter0, m_b.Exits() - exit0, m_b.Enters(), m_b.Exits(), m_flings - flings0,
            m_arrivals - arrivals0, m_respawns, onFloor, upright, walkers, speedSum / std::max(walkers, 1));
        std::printf("SUMMARY backend=%s n=%d frames=%d wall_ms_per_frame=%.4f cpu_ms_per_frame=%.4f enter=%d "
                    "exit=%d\n",
                    Name(), m_o.n, frames, wallMs / frames, cpuMs / frames, m_b.Enters() - enter0,
                    m_b.Exits() - exit0);
    }

    int Flings() const { return m_flings; }
    const char* Name() const
    {
        return !m_o.raw ? "engine" : (m_o.capsuleBox ? "raw-capsule-box" : "raw-bullet");
    }
    int Arrivals() const { return m_arrivals; }

private:
    Vec3 RandomTarget()
    {
        const float x = m_rng.Range(-k_SpawnX * 0.5f, k_SpawnX * 0.5f);
        const float z = m_rng.Range(-k_SpawnZ * 0.5f, k_SpawnZ * 0.5f);
        return {x, 0, z};
    }
    // Up to 6 away on each axis, cut off at the spawn area: from x = 15 the range is 9 to 18.
    Vec3 NextTarget(const Vec3& p)
    {
        const float hx = k_SpawnX * 0.5f, hz = k_SpawnZ * 0.5f;
        const float x = m_rng.Range(std::max(-hx, p.x - k_TargetRange), std::min(hx, p.x + k_TargetRange));
        const float z = m_rng.Range(std::max(-hz, p.z - k_TargetRange), std::min(hz, p.z + k_TargetRange));
        return {x, 0, z};
    }

    // Each capsule takes the first case that fits: fallen, stunned, arrived or walking. Only the
    // last one changes its velocity through steering.
    void Steer()
    {
        for (int i = 0; i < m_o.n; ++i)
        {
            const auto u = static_cast<std::size_t>(i);
            const Vec3 p = m_b.Position(i);
            if (p.y < k_FallY)
            {
                // The new place is drawn from the whole area, but the old target stays, so the
                // capsule walks to it from there.
                const Vec3 t = RandomTarget();
                m_b.Teleport(i, {t.x, 1.0f + k_CapHeight * 0.5f, t.z});
                m_stun[u] = 0;
                ++m_respawns;
                continue;
            }
            if (m_stun[u] > 0)
            {
                --m_stun[u];
                // Ends the stun early on landing, from the 11th frame after the fling. Both tests
                // are needed, as vertical speed is also near zero at the top of the arc. Without a
                // landing, the countdown itself brings steering back.
                if (m_stun[u] < k_StunFrames - 10 && p.y < k_LandedY && std::fabs(m_b.Velocity(i).y) < 0.5f)
                    m_stun[u] = 0;
                continue;
            }
            const Vec3 t = m_targets[u];
            const float tx = t.x - p.x, tz = t.z - p.z;
            const float d = std::sqrt(tx * tx + tz * tz);
            // Also keeps d at 0.5 or more for the division below.
            if (d < k_ArriveDistance)
            {
                m_targets[u] = NextTarget(p);
                ++m_arrivals;
                continue;
            }
            const float s = m_speeds[u] / d;
            const Vec3 v = m_b.Velocity(i);
            // Closes a fifth of the gap to the wanted velocity per frame: from rest towards 1.5 it
            // goes to 0.3, then 0.54. The vertical part is passed through so that gravity keeps
            // acting.
            m_b.SetVelocity(i, {v.x + (tx * s - v.x) * k_SteerGain, v.y, v.z + (tz * s - v.z) * k_SteerGain});
        }
    }

    void Fling()
    {
        int picked = 0, tries = 0;
        // The limit of 200 tries ends the loop when nearly everybody is stunned. A picked capsule
        // is stunned at once, so it cannot be picked twice in a round.
        while (picked < std::min(k_FlingCount, m_o.n) && tries < 20 * k_FlingCount)
        {
            ++tries;
            const int i = m_rng.RangeInt(0, m_o.n - 1);
            const auto u = static_cast<std::size_t>(i);
            if (m_stun[u] > 0) continue;
            ++picked;
            const Vec3 p = m_b.Position(i);
            Vec3 best{k_AreaXs[0], k_AreaY, k_AreaZ};
            for (float x : k_AreaXs)
            {
                const Vec3 a{x, k_AreaY, k_AreaZ};
                if (DistSq(a, p) < DistSq(best, p)) best = a;
            }
            const float hx = best.x - p.x, hz = best.z - p.z;
            const float length = std::sqrt(hx * hx + hz * hz);
            // A throw at the nearest area: farther means higher, and tof is the time to come back
            // to the launch height. For a length of 10, vy = 4, tof = 0.82 s and the horizontal
            // speed is about 12.2.
            const float vy = std::clamp(length * 0.4f, 3.0f, 8.0f);
            const float tof = 2.0f * vy / k_Gravity;
            float vx = hx / tof, vz = hz / tof;
            const float hv = std::sqrt(vx * vx + vz * vz);
            if (hv > 16.0f)
            {
                // Scaling both parts by the same factor caps the speed at 16 and keeps the
                // direction.
                vx *= 16.0f / hv;
                vz *= 16.0f / hv;
            }
            const Vec3 v = m_b.Velocity(i);
            // With mass 1 an impulse equals a change of velocity, so subtracting the current one
            // leaves exactly (vx, vy, vz). Another mass would need a factor here.
            m_b.Impulse(i, {vx - v.x, vy - v.y, vz - v.z});
            m_stun[u] = k_StunFrames;
            ++m_flings;
        }
    }

    static float DistSq(const Vec3& a, const Vec3& b)
    {
        return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
    }

    const Options& m_o;
    CrowdBackend& m_b;
    Pcg32 m_rng;
    std::vector<Vec3> m_targets;
    std::vector<float> m_speeds;
    // Frames left without steering; 0 means walking.
    std::vector<int> m_stun;
    int m_flings = 0, m_arrivals = 0, m_respawns = 0;
};

} // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!Parse(argc, argv, o)) return 1;
    std::unique_ptr<CrowdBackend> backend = o.raw ? MakeRawBulletBackend(o.capsuleBox) : MakeEngineBackend();
    Crowd crowd(o, *backend);
    crowd.Build();
    using Clock = std::chrono::steady_clock;
    Clock::time_point t0{}, block{};
    double cpu0 = 0;
    int enter0 = 0, exit0 = 0, flings0 = 0, arrivals0 = 0;
    std::vector<double> blocks;
    for (int frame = 0; frame < o.warmup + o.frames; ++frame)
    {
        // Taken before the frame runs, so the first measured frame is included and a warm-up of 0
        // works too.
        if (frame == o.warmup)
        {
            t0 = block = Clock::now();
            cpu0 = CpuSeconds();
            enter0 = backend->Enters();
            exit0 = backend->Exits();
            flings0 = crowd.Flings();
            arrivals0 = crowd.Arrivals();
        }
        else if (frame > o.warmup && (frame - o.warmup) % k_BlockFrames == 0)
        {
            // Closes the block of 120 frames that ended just before this one and stores its mean
            // wall time per frame.
            const Clock::time_point now = Clock::now();
            blocks.push_back(std::chrono::duration<double, std::milli>(now - block).count() / k_BlockFrames);
            block = now;
        }
        crowd.Frame(frame);
    }
    const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    const double cpuMs = (CpuSeconds() - cpu0) * 1000.0;
    crowd.Report(o.frames, wallMs, cpuMs, blocks, enter0, exit0, flings0, arrivals0);
    return 0;
}
