/*
 * Keeps a count and a sum of a score channel's raises, following one channel at a time.
 */
#include "game/trains/ScoreChannelTally.h"

#include "game/framework/ScoreEvent.h"

namespace game
{

ScoreChannelTally::~ScoreChannelTally()
{
    if (m_channel) m_channel->RemoveListener(this);
}

void ScoreChannelTally::Listen(ScoreEvent* channel)
{
    if (m_channel == channel) return;
    if (m_channel) m_channel->RemoveListener(this);
    // Null simply ends the listening; the figures so far are kept.
    m_channel = channel;
    if (channel) channel->AddListener(this);
}

void ScoreChannelTally::OnEventRaised()
{
    ++m_raises;
    // Listeners run before the channel resets its count.
    if (m_channel && m_channel->Count > 0) m_total += m_channel->Count;
}

} // namespace game
