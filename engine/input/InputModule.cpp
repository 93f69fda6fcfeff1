#include "engine/input/InputModule.h"

#include "engine/core/Runtime.h"

namespace engine
{

InputModule::InputModule()
{
    m_queue.reserve(64);
}

InputModule& InputModule::Current()
{
    return Runtime::Current().Module<InputModule>();
}

void InputModule::Inject(const PointerEvent& e)
{
    m_queue.push_back(e);
}

void InputModule::Clear()
{
    m_queue.clear();
    m_head = 0;
    m_pressed = m_pressDown = m_pressUp = false;
    m_claimed = false;
    m_backQueued = 0;
    m_backDown = false;
}

void InputModule::OnStage(FrameStage stage, float dt)
{
    (void)dt;
    if (stage == FrameStage::Input) Poll(Runtime::Current().GetClock().frameCount);
}

void InputModule::Poll(std::int64_t frame)
{
    // A claim lasts until the frame after its release.
    if (m_claimed && !m_pressed) m_claimed = false;
    m_pressDown = m_pressUp = false;
    m_backDown = m_backQueued > 0;
    if (m_backDown) --m_backQueued;
    bool changed = false; // one press change per frame
    while (m_head < m_queue.size())
    {
        PointerEvent e = m_queue[m_head];
        if (e.frame > frame) break; // belongs to a later frame (replays)
        const bool edge =
            (e.type == PointerEvent::Down && !m_pressed) || (e.type == PointerEvent::Up && m_pressed);
        if (edge && changed) break; // keep order: it and everything after it wait for the next frame
        ++m_head;
        m_position = e.position;
        if (edge)
        {
            changed = true;
            m_pressed = e.type == PointerEvent::Down;
            m_pressDown = m_pressed;
            m_pressUp = !m_pressed;
        }
        e.frame = frame;
        if (m_recordHook) m_recordHook(e);
    }
    // Compact without giving the capacity back, so steady input allocates nothing.
    if (m_head == m_queue.size())
    {
        m_queue.clear();
        m_head = 0;
    }
    else if (m_head > 0 && m_head * 2 >= m_queue.size())
    {
        m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(m_head));
        m_head = 0;
    }
}

} // namespace engine
