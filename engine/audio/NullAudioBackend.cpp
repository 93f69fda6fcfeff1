/*
 * Imitates an audio device without making sound: it works out from the clock whether a clip would
 * still be playing, and records what was asked of it. Sources live in a table indexed by id, with
 * freed slots reused. Play and PlayOneShot each count the clip by name and write an entry into a
 * ring of recent plays, which Recent() returns oldest first.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Runtime.h"

namespace engine
{

namespace
{

void Count(std::map<std::string, int, std::less<>>& counts, std::string_view name)
{
    // The map's std::less<> allows lookup by string_view, so a string is built only for a name's
    // first count.
    auto it = counts.find(name);
    if (it == counts.end()) it = counts.emplace(std::string(name), 0).first;
    ++it->second;
}

int CountOf(const std::map<std::string, int, std::less<>>& counts, std::string_view name)
{
    auto it = counts.find(name);
    return it == counts.end() ? 0 : it->second;
}

} // namespace

NullAudioBackend::NullAudioBackend()
{
    // Sources are made at a component's first play: room for a full station's passengers keeps
    // those first plays from growing the table mid-game.
    m_sources.reserve(k_ReservedSources);
}

double NullAudioBackend::Now()
{
    // Without a runtime the time stands at 0, so a started clip with a length above 0 does not run
    // out.
    return Runtime::HasCurrent() ? Runtime::Current().GetClock().unscaledTime : 0.0;
}

NullAudioBackend::Source* NullAudioBackend::Find(AudioSourceId id)
{
    // Ids are slot numbers plus one, which leaves 0 free to mean none. A slot that was freed is
    // refused as well.
    if (id == 0 || id > m_sources.size()) return nullptr;
    Source& s = m_sources[id - 1];
    return s.used ? &s : nullptr;
}

const NullAudioBackend::Source* NullAudioBackend::Find(AudioSourceId id) const
{
    return const_cast<NullAudioBackend*>(this)->Find(id);
}

AudioSourceId NullAudioBackend::CreateSource()
{
    AudioSourceId id;
    if (!m_free.empty())
    {
        id = m_free.back();
        m_free.pop_back();
    }
    else
    {
        // May move the table, so a Source pointer from Find() must not be kept across this call.
        m_sources.emplace_back();
        id = static_cast<AudioSourceId>(m_sources.size());
    }
    m_sources[id - 1] = Source{};
    m_sources[id - 1].used = true;
    return id;
}

void NullAudioBackend::DestroySource(AudioSourceId id)
{
    if (Source* s = Find(id))
    {
        *s = Source{};
        // Find() refuses an unused slot, so destroying an id twice does not put it on the free
        // list twice.
        m_free.push_back(id);
    }
}

void NullAudioBackend::SetSourceVolume(AudioSourceId id, float volume, bool mute)
{
    if (Source* s = Find(id))
    {
        s->volume = std::clamp(volume, 0.0f, 1.0f);
        s->mute = mute;
    }
}

void NullAudioBackend::Play(AudioSourceId id, const AudioClip& clip, bool loop)
{
    Source* s = Find(id);
    if (!s) return;
    s->playing = true;
    s->loop = loop;
    s->length = clip.Length();
    s->start = Now();
    Count(m_plays, clip.Name());
    // Comes after the fields are set, because Record() reads the loop flag from the source.
    Record(id, *s, clip, false, 1);
}

void NullAudioBackend::SetLoop(AudioSourceId id, bool loop)
{
    Source* s = Find(id);
    if (!s) return;
    const double now = Now();
    // A clip that already ran out must not come back when looping is switched on.
    if (s->playing && !s->loop && now - s->start >= s->length) s->playing = false;
    // Switching looping off lets the current round finish.
    if (s->playing && s->loop && !loop && s->length > 0)
    {
        // Moves the start to that of the current round. With length 2, start 10 and now 15,
        // elapsed is 5 and two rounds are done, so the start becomes 14 and the clip ends at 16.
        // The length check above also keeps this from dividing by zero.
        const double elapsed = now - s->start;
        const double rounds = static_cast<double>(static_cast<long long>(elapsed / s->length));
        s->start = now - (elapsed - rounds * s->length);
    }
    s->loop = loop;
}

void NullAudioBackend::Stop(AudioSourceId id)
{
    if (Source* s = Find(id)) s->playing = false;
}

bool NullAudioBackend::IsPlaying(AudioSourceId id) const
{
    const Source* s = Find(id);
    if (!s || !s->playing) return false;
    // A looping clip plays until stopped. Without looping, a clip of unknown length (0) counts as
    // finished at once.
    return s->loop || Now() - s->start < s->length;
}

void NullAudioBackend::PlayOneShot(AudioSourceId id, const AudioClip& clip, float volumeScale)
{
    const Source* s = Find(id);
    if (!s) return;
    // One-shots are only counted and recorded; they leave the main channel's state alone.
    Count(m_oneShots, clip.Name());
    Record(id, *s, clip, true, volumeScale);
}

void NullAudioBackend::SetListenerVolume(float volume)
{
    m_listenerVolume = std::clamp(volume, 0.0f, 1.0f);
}

std::size_t NullAudioBackend::SourceCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_sources.begin(), m_sources.end(), [](const Source& s) { return s.used; }));
}

int NullAudioBackend::OneShotCount(std::string_view clip) const
{
    return CountOf(m_oneShots, clip);
}

int NullAudioBackend::PlayCount(std::string_view clip) const
{
    return CountOf(m_plays, clip);
}

void NullAudioBackend::Record(AudioSourceId id, const Source& s, const AudioClip& clip, bool oneShot,
                              float scale)
{
    // When the ring is full, this slot holds the oldest entry, which is overwritten.
    PlayRecord& r = m_recent[m_recentNext];
    r.clip.assign(clip.Name()); // reuses the slot's buffer once it is big enough
    r.source = id;
    r.oneShot = oneShot;
    r.loop = oneShot ? false : s.loop;
    r.muted = s.mute;
    // The loudness at the moment of the call: source 0.5, scale 0.8 and listener 0.5 give 0.2.
    // Later volume changes do not alter the entry.
    r.volume = s.mute ? 0.0f : s.volume * std::max(scale, 0.0f) * m_listenerVolume;
    r.time = Now();
    m_recentNext = (m_recentNext + 1) % k_RecentCapacity;
    m_recentSize = std::min(m_recentSize + 1, k_RecentCapacity);
}

std::vector<NullAudioBackend::PlayRecord> NullAudioBackend::Recent() const
{
    std::vector<PlayRecord> out;
    out.reserve(m_recentSize);
    // Steps back from the next slot by the number of entries; adding the capacity first keeps the
    // unsigned sum from going below zero. With 3 entries and the next slot at 3, reading starts at
    // 0. In a full ring it starts at the next slot itself.
    const std::size_t first = (m_recentNext + k_RecentCapacity - m_recentSize) % k_RecentCapacity;
    for (std::size_t i = 0; i < m_recentSize; ++i)
        out.push_back(m_recent[(first + i) % k_RecentCapacity]);
    return out;
}

void NullAudioBackend::ClearRecord()
{
    m_oneShots.clear();
    m_plays.clear();
    // The slots keep their old contents, but a size of 0 hides them from Recent(). Sources and
    // what they play are untouched.
    m_recentNext = 0;
    m_recentSize = 0;
}

} // namespace engine
