#pragma once
#include <string>
#include <vector>

#include "engine/input/PointerEvent.h"
#include "engine/storage/KeyValueStore.h"

namespace engine
{

class InputModule;

/// Pointer events of a run with the frames they were applied on: `--record` writes them, `--replay`
/// feeds them back, so a replay with the same seed, scene and frame time reproduces the run.
/// Text format, one event per line: `<frame> <down|move|up> <x> <y>`; `#` starts a comment. The
/// store the run started from comes first, one entry a line: `store {"key":..,"type":..,"value":..}`,
/// so a replay plays on the same values whatever the player's store holds now.
class InputRecording
{
public:
    /// Records every event `input` applies from now on.
    void Attach(InputModule& input);
    /// Keeps the entries the run starts from.
    void CaptureStore(const KeyValueStore& store);
    /// Puts the recorded starting entries into `store` (meant to be an in-memory one).
    void RestoreStore(KeyValueStore& store) const;
    /// Writes the recorded events; false with `error` on I/O failure.
    bool Write(const std::string& path, std::string& error) const;
    /// Reads a recording; false with `error` naming the file and line of the first bad line.
    bool Read(const std::string& path, std::string& error);
    /// Queues every event for its frame.
    void Feed(InputModule& input) const;

    const std::vector<PointerEvent>& Events() const { return m_events; }

private:
    bool ReadStoreLine(const std::string& line);

    std::vector<PointerEvent> m_events;
    std::vector<KeyValueStore::Entry> m_store;
};

} // namespace engine
