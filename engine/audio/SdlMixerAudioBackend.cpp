/*
 * Maps sources onto SDL_mixer channels. Two tables work together: sources hold settings and the
 * number of their main channel, channels record which source owns them. Play and PlayOneShot fetch
 * a cached chunk, claim a free channel, set its volume and only then start it. Channels that fall
 * silent keep their last owner until they are claimed again, so queries check both ownership and
 * Mix_Playing. Source settings can change while closed, but sound needs a successful Open first.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine
{

namespace
{

constexpr int k_FirstChannels = 16;
// Growth doubles from k_FirstChannels up to this cap: 16, 32, 64, 128, 256.
constexpr int k_MaxChannels = 256;

// SDL_mixer's state is global to the process, so this flag is shared by all instances and lets
// Open refuse a second holder.
bool g_mixerOpen = false;

struct ChunkDeleter
{
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

struct SdlMixerAudioBackend::Impl
{
    struct Source
    {
        bool used = false;
        bool mute = false;
        float volume = 1;
        // Channel last started by Play, or -1. It can be stale, since the channel may have been
        // claimed for another sound, so check Owns and the main flag before using it.
        int mainChannel = -1;
        bool loop = false;
        // SDL_GetTicks value when the main clip started; with lengthMs it gives the position
        // within the current round.
        Uint32 start = 0;
        // At least 1, because SetLoop divides by it.
        Uint32 lengthMs = 1;
    };
    struct Channel
    {
        // 0 means no source; valid ids start at 1.
        AudioSourceId owner = 0;
        bool main = false;
        // One-shot volume scale; main clips use 1.
        float scale = 1;
    };

    bool open = false;
    float listener = 1;
    int frequency = 0;
    int bytesPerFrame = 0;
    std::vector<Source> sources;
    std::vector<AudioSourceId> freeIds;
    std::vector<Channel> channels;
    // Owns the decoded chunks, keyed by resolved path. Channels play from these chunks without
    // owning them.
    std::unordered_map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks;
    std::set<std::string> reported;

    // An id is its index in sources plus 1. Returns null for 0, for ids past the end and for
    // destroyed sources.
    Source* Find(AudioSourceId id)
    {
        if (id == 0 || id > sources.size() || !sources[id - 1].used) return nullptr;
        return &sources[id - 1];
    }
    const Source* Find(AudioSourceId id) const { return const_cast<Impl*>(this)->Find(id); }

    // The range check also covers -1 and the empty channel table left by Close.
    bool Owns(int ch, AudioSourceId id) const
    {
        return ch >= 0 && ch < static_cast<int>(channels.size()) && channels[ch].owner == id;
    }

    // The product is clamped, not each factor: source volume 0.25 with scale 2 and listener 1
    // gives 0.5, which is 64 of MIX_MAX_VOLUME's 128. A muted or unknown owner gives 0.
    void ApplyVolume(int ch)
    {
        const Channel& c = channels[ch];
        const Source* s = Find(c.owner);
        const float v = (!s || s->mute) ? 0.0f : Clamp01(s->volume * c.scale * listener);
        Mix_Volume(ch, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
    }

    // A channel playing nothing, growing the mixer's channels when all are busy; -1 at the cap.
    int FreeChannel()
    {
        for (int ch = 0; ch < static_cast<int>(channels.size()); ++ch)
            if (!Mix_Playing(ch)) return ch;
        const int count = static_cast<int>(channels.size());
        if (count >= k_MaxChannels) return -1;
        // The mixer reports how many channels it really has, and the table must match that number.
        // With 16 busy it asks for 32 and returns 16, the first new channel.
        channels.resize(Mix_AllocateChannels(std::min(count * 2, k_MaxChannels)));
        return static_cast<int>(channels.size()) > count ? count : -1;
    }

    // Silences the main clip and the one-shots alike, and clears ownership so that these channels
    // no longer answer to the id.
    void Halt(AudioSourceId id)
    {
        for (int ch = 0; ch < static_cast<int>(channels.size()); ++ch)
        {
            if (channels[ch].owner != id) continue;
            Mix_HaltChannel(ch);
            channels[ch] = Channel{};
        }
    }

    // Returns a chunk that stays owned by the cache, or null with error set. Failures are not
    // cached, so a later call tries the file again.
    Mix_Chunk* Chunk(const AudioClip& clip, std::string& error)
    {
        if (!open)
        {
            error = "the audio device is not open";
            return nullptr;
        }
        if (clip.FilePath().empty())
        {
            error = "clip '" + clip.Name() + "' has no sound file";
            return nullptr;
        }
        const std::string path = clip.ResolvedPath().string();
        if (auto it = chunks.find(path); it != chunks.end()) return it->second.get();
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk)
        {
            error = "cannot load sound " + path + ": " + Mix_GetError();
            return nullptr;
        }
        chunks.emplace(path, chunk);
        return chunk;
    }

    // Decodes or logs once per file.
    Mix_Chunk* ChunkOrWarn(const AudioClip& clip)
    {
        std::string error;
        Mix_Chunk* chunk = Chunk(clip, error);
        // Testing open before the insert keeps a play on a closed device from using up the file's
        // single warning.
        if (!chunk && open && reported.insert(clip.ResolvedPath().string()).second)
            Log::Warning("audio: " + error);
        return chunk;
    }

    // Chunks are converted to the device format when loaded, so the device's frame size applies.
    // At 44100 Hz with 4 bytes per frame, 88200 bytes are 0.5 s, or 500 ms.
    Uint32 LengthMs(const Mix_Chunk& chunk) const
    {
        const double seconds = double(chunk.alen) / (double(frequency) * bytesPerFrame);
        return std::max<Uint32>(1, static_cast<Uint32>(std::lround(seconds * 1000)));
    }
};

SdlMixerAudioBackend::SdlMixerAudioBackend() : m_impl(std::make_unique<Impl>()) {}

SdlMixerAudioBackend::~SdlMixerAudioBackend()
{
    Close();
}

bool SdlMixerAudioBackend::Open(std::string& error)
{
    if (m_impl->open) return true;
    if (g_mixerOpen)
    {
        error = "another audio backend holds the mixer";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        error = std::string("cannot start SDL audio: ") + SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
    {
        error = std::string("cannot open the audio device: ") + Mix_GetError();
        // Undoes the SDL_InitSubSystem above, so a failed Open leaves nothing started.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG); // WAV needs no decoder library; OGG is best effort
    Uint16 format = 0;
    int outChannels = 0;
    // The device may differ from what was requested; LengthMs needs the actual format.
    Mix_QuerySpec(&m_impl->frequency, &format, &outChannels);
    m_impl->bytesPerFrame = std::max(1, int(SDL_AUDIO_BITSIZE(format)) / 8 * outChannels);
    m_impl->channels.assign(static_cast<std::size_t>(Mix_AllocateChannels(k_FirstChannels)), {});
    m_impl->open = true;
    g_mixerOpen = true;
    for (int ch = 0; ch < static_cast<int>(m_impl->channels.size()); ++ch)
        Mix_Volume(ch, MIX_MAX_VOLUME);
    return true;
}

// Channels are halted before their chunks are freed, and the chunks are freed while the mixer is
// still open. Sources and their ids survive for a later Open. The early return keeps a backend
// that never opened from closing another one's mixer.
void SdlMixerAudioBackend::Close()
{
    if (!m_impl->open) return;
    Mix_HaltChannel(-1);
    m_impl->chunks.clear();
    m_impl->reported.clear();
    m_impl->channels.clear();
    for (Impl::Source& s : m_impl->sources)
        s.mainChannel = -1;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_impl->open = false;
    g_mixerOpen = false;
}

bool SdlMixerAudioBackend::IsOpen() const
{
    return m_impl->open;
}

bool SdlMixerAudioBackend::LoadClip(const AudioClip& clip, std::string& error)
{
    return m_impl->Chunk(clip, error) != nullptr;
}

int SdlMixerAudioBackend::MainChannel(AudioSourceId id) const
{
    const Impl::Source* s = m_impl->Find(id);
    if (!s || !m_impl->open || !m_impl->Owns(s->mainChannel, id)) return -1;
    // The source's own one-shot may have taken over the old main channel, so owning it is not
    // enough.
    if (!m_impl->channels[s->mainChannel].main || !Mix_Playing(s->mainChannel)) return -1;
    return s->mainChannel;
}

std::vector<int> SdlMixerAudioBackend::OneShotChannels(AudioSourceId id) const
{
    std::vector<int> out;
    if (id == 0 || !m_impl->open) return out;
    for (int ch = 0; ch < static_cast<int>(m_impl->channels.size()); ++ch)
        if (m_impl->channels[ch].owner == id && !m_impl->channels[ch].main && Mix_Playing(ch))
            out.push_back(ch);
    return out;
}

AudioSourceId SdlMixerAudioBackend::CreateSource()
{
    AudioSourceId id = 0;
    if (!m_impl->freeIds.empty())
    {
        id = m_impl->freeIds.back();
        m_impl->freeIds.pop_back();
    }
    else
    {
        m_impl->sources.emplace_back();
        id = static_cast<AudioSourceId>(m_impl->sources.size());
    }
    // A reused id starts again from default settings.
    m_impl->sources[id - 1] = Impl::Source{};
    m_impl->sources[id - 1].used = true;
    return id;
}

void SdlMixerAudioBackend::DestroySource(AudioSourceId id)
{
    Impl::Source* s = m_impl->Find(id);
    if (!s) return;
    // Must come before the id is freed; otherwise the next source given this id would own the old
    // channels.
    m_impl->Halt(id);
    *s = Impl::Source{};
    m_impl->freeIds.push_back(id);
}

void SdlMixerAudioBackend::SetSourceVolume(AudioSourceId id, float volume, bool mute)
{
    Impl::Source* s = m_impl->Find(id);
    if (!s) return;
    s->volume = Clamp01(volume);
    s->mute = mute;
    // Reaches sounds already playing, one-shots included.
    for (int ch = 0; ch < static_cast<int>(m_impl->channels.size()); ++ch)
        if (m_impl->channels[ch].owner == id) m_impl->ApplyVolume(ch);
}

void SdlMixerAudioBackend::Play(AudioSourceId id, const AudioClip& clip, bool loop)
{
    Impl::Source* s = m_impl->Find(id);
    if (!s) return;
    // Stops only the previous main clip; one-shots of this source play on.
    if (m_impl->Owns(s->mainChannel, id) && m_impl->channels[s->mainChannel].main)
    {
        Mix_HaltChannel(s->mainChannel);
        m_impl->channels[s->mainChannel] = Impl::Channel{};
    }
    s->mainChannel = -1;
    s->loop = loop;
    Mix_Chunk* chunk = m_impl->ChunkOrWarn(clip);
    if (!chunk) return;
    const int ch = m_impl->FreeChannel();
    if (ch < 0) return;
    m_impl->channels[ch] = Impl::Channel{id, true, 1};
    m_impl->ApplyVolume(ch);
    // Starts endless looping even for a single play; the expiry below ends that one. Switching
    // loop modes then only changes the expiry, without restarting the sound.
    if (Mix_PlayChannel(ch, chunk, -1) < 0)
    {
        m_impl->channels[ch] = Impl::Channel{};
        return;
    }
    s->mainChannel = ch;
    s->start = SDL_GetTicks();
    s->lengthMs = m_impl->LengthMs(*chunk);
    // Set after the start, because Mix_PlayChannel resets the channel's expiry.
    if (!loop) Mix_ExpireChannel(ch, static_cast<int>(s->lengthMs));
}

void SdlMixerAudioBackend::SetLoop(AudioSourceId id, bool loop)
{
    Impl::Source* s = m_impl->Find(id);
    // An unchanged flag returns early, so the expiry already set stays in place.
    if (!s || s->loop == loop) return;
    s->loop = loop;
    const int ch = MainChannel(id);
    if (ch < 0) return;
    if (loop)
    {
        Mix_ExpireChannel(ch, 0); // no expiry: loop on
        return;
    }
    // Time into the current round: with a 500 ms clip started 1200 ms ago, 1200 % 500 = 200, so it
    // expires in 300 ms.
    const Uint32 elapsed = (SDL_GetTicks() - s->start) % s->lengthMs;
    Mix_ExpireChannel(ch, static_cast<int>(std::max<Uint32>(1, s->lengthMs - elapsed)));
}

void SdlMixerAudioBackend::Stop(AudioSourceId id)
{
    Impl::Source* s = m_impl->Find(id);
    if (!s) return;
    m_impl->Halt(id);
    s->mainChannel = -1;
}

bool SdlMixerAudioBackend::IsPlaying(AudioSourceId id) const
{
    return MainChannel(id) >= 0;
}

void SdlMixerAudioBackend::PlayOneShot(AudioSourceId id, const AudioClip& clip, float volumeScale)
{
    if (!m_impl->Find(id)) return;
    Mix_Chunk* chunk = m_impl->ChunkOrWarn(clip);
    if (!chunk) return;
    const int ch = m_impl->FreeChannel();
    if (ch < 0) return;
    // Negative scales become 0. Scales above 1 are kept, as ApplyVolume clamps the final product.
    m_impl->channels[ch] = Impl::Channel{id, false, std::max(0.0f, volumeScale)};
    m_impl->ApplyVolume(ch);
    if (Mix_PlayChannel(ch, chunk, 0) < 0) m_impl->channels[ch] = Impl::Channel{};
}

void SdlMixerAudioBackend::SetListenerVolume(float volume)
{
    m_impl->listener = Clamp01(volume);
    for (int ch = 0; ch < static_cast<int>(m_impl->channels.size()); ++ch)
        if (m_impl->channels[ch].owner != 0) m_impl->ApplyVolume(ch);
}

} // namespace engine
