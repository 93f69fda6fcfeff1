#pragma once
#include "engine/core/Component.h"
#include "engine/data/CallList.h"

namespace engine
{

class Registry;

/// Scene data that calls operations after a delay, and then every interval while repeat is on.
/// Counting starts (again) each time it is enabled.
class TimedCall : public Component
{
public:
    /// Scene-data fields: delay, repeat, interval, unscaledTime, calls.
    static void Register(Registry& r);

    /// Seconds before the first call.
    float Delay() const { return m_delay; }
    void SetDelay(float s) { m_delay = s; }
    /// Keeps calling every Interval() after the first.
    bool Repeat() const { return m_repeat; }
    void SetRepeat(bool on) { m_repeat = on; }
    /// Seconds between repeated calls.
    float Interval() const { return m_interval; }
    void SetInterval(float s) { m_interval = s; }
    /// Counts unscaled time (keeps going while the game is paused).
    bool UnscaledTime() const { return m_unscaledTime; }
    void SetUnscaledTime(bool on) { m_unscaledTime = on; }
    /// What it calls.
    const CallList& Calls() const { return m_calls; }
    CallList& Calls() { return m_calls; }
    /// Number of times it fired since it was last enabled.
    int FireCount() const { return m_fired; }

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    float m_delay = 0;
    bool m_repeat = false;
    float m_interval = 1;
    bool m_unscaledTime = false;
    CallList m_calls;
    double m_elapsed = 0;
    double m_nextDue = 0;
    int m_fired = 0;
    bool m_done = false;
};

} // namespace engine
