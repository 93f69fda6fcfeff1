#pragma once
#include <cstdint>

#include "engine/tween/Ease.h"
#include "engine/tween/InlineFunction.h"

namespace engine
{

/// What a looping tween does at the end of each loop.
enum class LoopType
{
    Restart, ///< jumps back to the start value
    Yoyo,    ///< runs backwards every second loop
};

/// A tween's step or completion callback; small captures (a few pointers) stay inline.
using TweenCallback = InlineFunction<void(), 48>;

/// A small value naming one tween of the current runtime (slot index + generation). Every call is
/// safe after the tween ended or was killed: it does nothing and IsActive() reads false.
/// Settings chain: `Tween::Move(t, p, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete(fn)`.
class TweenHandle
{
public:
    /// An empty handle: names no tween.
    TweenHandle() = default;
    /// The handle of slot `index` in its given generation (made by TweenManager).
    TweenHandle(std::uint32_t index, std::uint32_t generation) : m_index(index), m_generation(generation) {}

    /// True while the tween exists (waiting for its delay or running).
    bool IsActive() const;
    /// Easing of the progress (default OutQuad).
    TweenHandle SetEase(Ease ease) const;
    /// Seconds to wait before the tween starts (its start value is read when it starts).
    TweenHandle SetDelay(float seconds) const;
    /// Runs backwards: the target jumps to the end value now and tweens to the value it had.
    TweenHandle From() const;
    /// Number of loops (-1 = forever; 1 = default) and how each loop restarts.
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
    /// Runs on unscaled time (default: scaled time, so time scale 0 stops it).
    TweenHandle SetIgnoreTimeScale(bool ignore) const;
    /// Called after every step that changed the value.
    TweenHandle OnUpdate(TweenCallback fn) const;
    /// Called once when the tween completes (not when it is killed without completing).
    TweenHandle OnComplete(TweenCallback fn) const;
    /// Pauses or resumes the tween.
    TweenHandle SetPaused(bool paused) const;

    /// Stops the tween; with `complete` it first jumps to the end value and runs OnComplete.
    void Kill(bool complete = false) const;
    /// Same as Kill(true).
    void Complete() const { Kill(true); }
    /// Rewinds to the start value and plays again (waiting for the delay again when `includeDelay`).
    void Restart(bool includeDelay = true) const;

    /// Slot index and generation (0 = empty handle).
    std::uint32_t Index() const { return m_index; }
    std::uint32_t Generation() const { return m_generation; }
    /// Same slot and generation.
    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

private:
    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0;
};

} // namespace engine
