#pragma once

namespace engine
{

/// Progress of a background scene load. Progress stops at 0.9 while activation is held; once
/// activation is allowed the scene switches at the end of a frame and the operation is done.
class AsyncOperation
{
public:
    float Progress() const { return m_progress; }
    bool IsDone() const { return m_done; }
    /// Done, but the scene did not build (the previous scene stays; SceneManager::LastError says why).
    bool Failed() const { return m_failed; }
    bool AllowSceneActivation() const { return m_allowActivation; }
    void SetAllowSceneActivation(bool allow) { m_allowActivation = allow; }

private:
    friend class SceneManager;
    float m_progress = 0;
    bool m_done = false;
    bool m_failed = false;
    bool m_allowActivation = true;
};

} // namespace engine
