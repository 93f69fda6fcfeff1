#pragma once
#include <string>
#include <vector>

#include "engine/input/PointerEvent.h"

namespace engine {

class InputModule;

/// Pointer events of a run with the frames they were applied on: `--record` writes them, `--replay`
/// feeds them back, so a replay with the same seed, scene and frame time reproduces the run.
/// Text format, one event per line: `<frame> <down|move|up> <x> <y>`; `#` starts a comment.
class InputRecording
{
public:
    /// Records every event `input` applies from now on.
    void Attach(InputModule& input);
    /// Writes the recorded events; false with `error` on I/O failure.
    bool Write(const std::string& path, std::string& error) const;
    /// Reads a recording; false with `error` naming the file and line of the first bad line.
    bool Read(const std::string& path, std::string& error);
    /// Queues every event for its frame.
    void Feed(InputModule& input) const;

    const std::vector<PointerEvent>& Events() const { return m_events; }

private:
    std::vector<PointerEvent> m_events;
};

} // namespace engine
