#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/RuntimeModule.h"
#include "engine/input/PointerEvent.h"
#include "engine/math/Vector2.h"

namespace engine
{

/// The primary pointer of a runtime (a RuntimeModule). Pointer events from the window layer or
/// injected by the autoplay bot and replays queue up and are applied in order at FrameStage::Input.
/// A frame takes at most one press change: a release queued behind a press in the same frame waits
/// for the next frame, so both are seen (press down this frame, up the next).
class InputModule final : public RuntimeModule
{
public:
    /// Receives each applied event (for recording).
    using RecordHook = std::function<void(const PointerEvent& applied)>;

    /// An idle pointer with an empty queue.
    InputModule();

    /// The current runtime's input module.
    static InputModule& Current();

    /// Queues an event (window layer, bot or replay).
    void Inject(const PointerEvent& e);
    /// Convenience: queues an event of `type` at `position` for the next input stage.
    void Inject(PointerEvent::Type type, const Vector2& position) { Inject(PointerEvent{type, position, 0}); }
    /// Called for every event applied, with its `frame` set to the frame it was applied on.
    void SetRecordHook(RecordHook hook) { m_recordHook = std::move(hook); }
    /// Drops queued events and releases the pointer (without a release edge).
    void Clear();

    /// Applies the queued events due in frame `frame` (the input stage calls it).
    void Poll(std::int64_t frame);
    /// Polls at FrameStage::Input for the frame being run.
    void OnStage(FrameStage stage, float dt) override;

    /// Pressed in this frame.
    bool PressDown() const { return m_pressDown; }
    /// Held in this frame (pressed this frame or earlier, not yet released).
    bool Press() const { return m_pressed; }
    /// Released in this frame.
    bool PressUp() const { return m_pressUp; }
    /// Position in pixels, origin bottom-left, y up (the last position any event gave).
    Vector2 Position() const { return m_position; }
    /// Events waiting for a later frame.
    std::size_t PendingCount() const { return m_queue.size() - m_head; }

    /// Hides the current gesture from Pointer's reads until its release (the UI took it); the reads
    /// above still see it.
    void Claim() { m_claimed = m_pressed || m_pressUp; }
    /// True while the current gesture is hidden from Pointer.
    bool Claimed() const { return m_claimed; }

    /// Queues a press of the back key (Esc, Android back) for the next input stage.
    void QueueBack() { ++m_backQueued; }
    /// The back key went down in this frame.
    bool BackDown() const { return m_backDown; }

private:
    std::vector<PointerEvent> m_queue;
    std::size_t m_head = 0;
    RecordHook m_recordHook;
    Vector2 m_position;
    bool m_pressed = false;
    bool m_pressDown = false;
    bool m_pressUp = false;
    bool m_claimed = false;
    int m_backQueued = 0;
    bool m_backDown = false;
};

} // namespace engine
