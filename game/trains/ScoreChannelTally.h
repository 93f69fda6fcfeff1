#pragma once
#include <string_view>

#include "engine/core/Ref.h"
#include "game/framework/IGameEventListener.h"

namespace game
{

class ScoreEvent;

// Counts the raises of the score channel and adds up their counts, for the run report.
class ScoreChannelTally : public IGameEventListener
{
public:
    static constexpr std::string_view k_ChannelPath = "assets/events/ScoreEvent.json";

    ~ScoreChannelTally() override;

    // Starts listening to `channel` (once; a later call with another channel moves over).
    void Listen(ScoreEvent* channel);
    bool IsListening() const { return static_cast<bool>(m_channel); }
    void OnEventRaised() override;

    int Raises() const { return m_raises; }
    int Total() const { return m_total; }

private:
    engine::Ref<ScoreEvent> m_channel;
    int m_raises = 0;
    int m_total = 0;
};

} // namespace game
