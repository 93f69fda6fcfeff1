#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RuntimeModule.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenPath.h"

namespace engine
{

/// Reads a tweened value into up to four float lanes; gets the tween's target (null without one).
using TweenReader = InlineFunction<void(Object* target, float* lanes), 48>;
/// Writes a tweened value from its float lanes.
using TweenWriter = InlineFunction<void(Object* target, const float* lanes), 48>;

/// How a tween turns progress into a value.
enum class TweenKind : std::uint8_t
{
    Value,    ///< lane-wise interpolation from start to end
    Rotation, ///< spherical interpolation of a quaternion (4 lanes)
    LookAt,   ///< rotation of a Transform target towards a point fixed when the tween starts
    Punch,    ///< decaying oscillation around the start value by `end` lanes; ends exactly at the start
    Path,     ///< position along a Catmull-Rom curve from the start value through the given points
};

/// Everything needed to make one tween (Tween's helpers fill it).
struct TweenSetup
{
    /// Lifetime owner: the tween dies silently once it is destroyed (may be null).
    Object* target = nullptr;
    /// What kind of tween.
    TweenKind kind = TweenKind::Value;
    /// Number of float lanes (1 to 4) the value uses.
    int lanes = 1;
    /// End value (punch: strength; look-at: the point to face).
    float end[4] = {};
    /// Seconds from start to end.
    float duration = 0;
    /// Reads the current value.
    TweenReader read;
    /// Writes a value.
    TweenWriter write;
    /// Punch: full oscillations over the duration.
    int vibrato = 10;
    /// Punch: 0 = never swings past the start, 1 = swings fully both ways.
    float elasticity = 1;
    /// Look-at: up direction.
    Vector3 up = Vector3::Up();
    /// Path: points after the start (copied).
    std::span<const Vector3> pathPoints;
    /// Path: arc-length samples per segment.
    int pathResolution = 10;
};

/// The tweens of one runtime (a RuntimeModule): fixed slots in blocks that never move, reused
/// through a free list, so making and finishing tweens allocates nothing in steady state. Tweens
/// advance at FrameStage::LateUpdate on scaled time, in creation order.
class TweenManager final : public RuntimeModule
{
public:
    /// Makes the first block of slots.
    TweenManager();
    ~TweenManager() override;

    /// The current runtime's tween manager.
    static TweenManager& Current();

    /// Makes a tween; it starts (reads its start value) at its first step after the delay.
    TweenHandle Create(TweenSetup&& setup);
    /// Advances every tween by `dt` scaled (and `unscaledDt` unscaled) seconds.
    void Update(float dt, float unscaledDt);
    /// Runs Update at FrameStage::LateUpdate.
    void OnStage(FrameStage stage, float dt) override;

    /// True while the handle's tween exists.
    bool IsActive(TweenHandle h) const;
    // What TweenHandle's calls do; a handle naming no live tween is ignored.
    /// See TweenHandle::SetEase.
    void SetEase(TweenHandle h, Ease ease);
    /// See TweenHandle::SetDelay.
    void SetDelay(TweenHandle h, float seconds);
    /// See TweenHandle::From (value and rotation tweens only; ignored once started).
    void SetFrom(TweenHandle h);
    /// See TweenHandle::SetLoops.
    void SetLoops(TweenHandle h, int loops, LoopType type);
    /// See TweenHandle::SetIgnoreTimeScale.
    void SetIgnoreTimeScale(TweenHandle h, bool ignore);
    /// See TweenHandle::SetPaused.
    void SetPaused(TweenHandle h, bool paused);
    /// See TweenHandle::OnUpdate.
    void SetOnUpdate(TweenHandle h, TweenCallback fn);
    /// See TweenHandle::OnComplete.
    void SetOnComplete(TweenHandle h, TweenCallback fn);
    /// See TweenHandle::Kill.
    void Kill(TweenHandle h, bool complete);
    /// See TweenHandle::Restart.
    void Restart(TweenHandle h, bool includeDelay);

    /// Kills every tween of `target` (exact target match); returns how many.
    int KillTarget(const Object* target, bool complete = false);
    /// Restarts every tween of `target`; returns how many.
    int RestartTarget(const Object* target, bool includeDelay = true);
    /// True when some tween of `target` exists.
    bool IsTweening(const Object* target) const;
    /// Kills every tween.
    void KillAll(bool complete = false);
    /// Tweens alive now.
    int ActiveCount() const { return m_liveCount; }
    /// Slots made so far (grows in blocks; never shrinks).
    std::size_t Capacity() const { return m_blocks.size() * k_BlockSize; }

private:
    static constexpr std::uint32_t k_BlockSize = 256;

    struct Slot
    {
        std::uint32_t generation = 0; // 0 = free
        TweenKind kind = TweenKind::Value;
        std::uint8_t lanes = 1;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        bool hasTarget = false;
        bool started = false;
        bool from = false;
        bool paused = false;
        bool ignoreTimeScale = false;
        int loops = 1;
        int vibrato = 10;
        float elasticity = 1;
        float duration = 0;
        float delay = 0;
        double elapsed = 0; // double: sixty 1/60 s steps must add up to a full second
        float start[4] = {};
        float end[4] = {};
        int resolution = 10;
        Vector3 up;
        std::int32_t path = -1;
        Ref<Object> target;
        TweenReader read;
        TweenWriter write;
        TweenCallback onUpdate;
        TweenCallback onComplete;
    };
    struct Entry
    {
        std::uint32_t index;
        std::uint32_t generation;
    };

    Slot& At(std::uint32_t index) const { return m_blocks[index / k_BlockSize][index % k_BlockSize]; }
    Slot* Find(TweenHandle h) const;
    void AddBlock();
    void Begin(Slot& s);
    void Apply(Slot& s, float local);
    void Step(Slot& s, std::uint32_t index, float dt);
    void Finish(Slot& s, std::uint32_t index, bool jumpToEnd, bool runComplete);
    void Free(Slot& s, std::uint32_t index);
    void RestartSlot(Slot& s, bool includeDelay);
    void Sweep();
    std::int32_t AllocPath();

    std::vector<std::unique_ptr<Slot[]>> m_blocks;
    std::vector<std::uint32_t> m_free;
    std::vector<std::uint32_t> m_pendingFree;
    std::vector<Entry> m_active;
    std::vector<TweenPath> m_paths;
    std::vector<std::int32_t> m_freePaths;
    int m_liveCount = 0;
    int m_updateDepth = 0;
};

} // namespace engine
