#include "engine/ui/TimedCall.h"

#include "engine/core/Time.h"
#include "engine/data/Registry.h"

namespace engine
{

void TimedCall::Register(Registry& r)
{
    r.Component<TimedCall>("TimedCall")
        .Field("delay", &TimedCall::m_delay)
        .Field("repeat", &TimedCall::m_repeat)
        .Field("interval", &TimedCall::m_interval)
        .Field("unscaledTime", &TimedCall::m_unscaledTime)
        .Field("calls", &TimedCall::m_calls);
}

void TimedCall::OnEnable()
{
    m_elapsed = 0;
    m_nextDue = 0;
    m_fired = 0;
    m_done = false;
}

void TimedCall::OnUpdate()
{
    if (m_done) return;
    m_elapsed += m_unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // A long frame may owe several repeats; a zero interval fires once per frame. The delay is read
    // until the first firing, so setting it after enabling still counts.
    constexpr double k_Epsilon = 1e-6;
    while (!m_done && IsActiveAndEnabled())
    {
        const double due = m_fired == 0 ? m_delay : m_nextDue;
        if (m_elapsed + k_Epsilon < due) break;
        ++m_fired;
        m_calls.Invoke();
        if (!m_repeat)
            m_done = true;
        else if (m_interval <= 0)
        {
            m_nextDue = m_elapsed + k_Epsilon * 2;
            break;
        }
        else
            m_nextDue = due + m_interval;
    }
}

} // namespace engine
