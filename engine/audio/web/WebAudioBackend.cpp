/*
 * Forwards each backend call to JavaScript that drives Web Audio, while the C++ side keeps only an
 * open flag and the next id. A sound passes through its own gain, its source's gain and the master
 * gain, so the three volumes multiply. Decoding is asynchronous: a play request waits for its
 * buffer, then compares the source's serial with the one it saw, so requests overtaken by a stop
 * do not start. Sources must be created while the backend is open to have a page side.
 */
#include "engine/audio/web/WebAudioBackend.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"

// The page side: Module.metroAudio keeps the context, the decoded buffers and the sources.
// clang-format off
EM_JS(int, metro_audio_open, (), {
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return 0;
    var a = Module.metroAudio = { ctx: new Ctx(), buffers: {}, sources: {} };
    a.master = a.ctx.createGain();
    a.master.connect(a.ctx.destination);
    var resume = function() { if (a.ctx.state !== 'running') a.ctx.resume(); };
    ['pointerdown', 'touchend', 'keydown'].forEach(function(e) { window.addEventListener(e, resume, true); });
    a.now = function() { return performance.now() / 1000; };
    a.buffer = function(path, then) {
        // An entry is either decoded, and used at once, or pending, in which case the callback
        // joins its waiting list. This keeps several plays of one file from decoding it several
        // times.
        var b = a.buffers[path];
        if (b && b.decoded) { then(b.decoded); return; }
        if (b) { b.waiting.push(then); return; }
        b = a.buffers[path] = { decoded: null, waiting: [then] };
        var bytes;
        try { bytes = FS.readFile(path); } catch (e) { console.warn('audio: cannot read ' + path); return; }
        // Passes a copy of just the file's bytes: decodeAudioData detaches the buffer it is given,
        // and the array may be a view into a larger one.
        a.ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength),
            function(decoded) { b.decoded = decoded; b.waiting.forEach(function(f) { f(decoded); }); b.waiting = []; },
            function() { console.warn('audio: cannot decode ' + path); });
    };
    a.start = function(s, decoded, loop, gain, onEnd) {
        // A buffer source node can be started only once, so each sound gets a new node; the
        // decoded buffer is shared.
        var node = a.ctx.createBufferSource();
        node.buffer = decoded;
        node.loop = loop;
        var g = a.ctx.createGain();
        g.gain.value = gain;
        node.connect(g);
        g.connect(s.gain);
        node.onended = onEnd;
        node.start();
        return node;
    };
    return 1;
});
EM_JS(void, metro_audio_close, (), {
    var a = Module.metroAudio;
    if (!a) return;
    a.ctx.close();
    Module.metroAudio = null;
});
EM_JS(void, metro_audio_create, (int id), {
    var a = Module.metroAudio;
    var g = a.ctx.createGain();
    g.connect(a.master);
    a.sources[id] = { gain: g, main: null, loop: false, endsAt: 0, serial: 0, shots: [] };
});
// Raising the serial cancels a clip still decoding and makes the end handler of the stopped main
// clip do nothing when it fires later.
EM_JS(void, metro_audio_stop, (int id), {
    var s = Module.metroAudio && Module.metroAudio.sources[id];
    if (!s) return;
    s.serial++;
    if (s.main) { try { s.main.stop(); } catch (e) {} }
    s.shots.forEach(function(n) { try { n.stop(); } catch (e) {} });
    s.main = null; s.shots = []; s.endsAt = 0;
});
EM_JS(void, metro_audio_destroy, (int id), {
    var a = Module.metroAudio;
    if (!a || !a.sources[id]) return;
    a.sources[id].gain.disconnect();
    delete a.sources[id];
});
EM_JS(void, metro_audio_volume, (int id, float volume), {
    var s = Module.metroAudio && Module.metroAudio.sources[id];
    if (s) s.gain.gain.value = volume;
});
// The clip counts as playing from the request on, using the length passed in, and the clock
// restarts once decoding is done. A 2 s clip requested at 10 s ends at 12; if decoded at 10.5, it
// ends at 12.5.
EM_JS(void, metro_audio_play, (int id, const char* path, int loop, float length), {
    var a = Module.metroAudio, s = a && a.sources[id];
    if (!s) return;
    var file = UTF8ToString(path), serial = ++s.serial;
    if (s.main) { try { s.main.stop(); } catch (e) {} s.main = null; }
    s.loop = !!loop;
    s.endsAt = a.now() + length;
    a.buffer(file, function(decoded) {
        // The source may have been stopped, replayed or destroyed during decoding.
        if (s.serial !== serial || !a.sources[id]) return;
        s.endsAt = a.now() + decoded.duration;
        // Reads s.loop rather than the argument, so a loop change made during decoding takes
        // effect. The serial check keeps an old clip's end from clearing a newer one.
        s.main = a.start(s, decoded, s.loop, 1, function() { if (s.serial === serial) { s.main = null; s.endsAt = 0; } });
    });
});
EM_JS(void, metro_audio_loop, (int id, int loop), {
    var a = Module.metroAudio, s = a && a.sources[id];
    if (!s) return;
    s.loop = !!loop;
    if (s.main) {
        // Clearing loop on a running node lets it play to its end. The endsAt set below is an
        // upper bound, as at most one full length remains; the end handler clears it sooner.
        s.main.loop = s.loop;
        // The round playing now finishes.
        if (!s.loop) s.endsAt = a.now() + s.main.buffer.duration;
    }
});
// An endsAt of 0 means idle. Time comes from the page clock rather than the context's, which
// stands still while the context is suspended.
EM_JS(int, metro_audio_playing, (int id), {
    var a = Module.metroAudio, s = a && a.sources[id];
    if (!s || s.endsAt === 0) return 0;
    return s.loop || a.now() < s.endsAt ? 1 : 0;
});
EM_JS(void, metro_audio_shot, (int id, const char* path, float scale), {
    var a = Module.metroAudio, s = a && a.sources[id];
    if (!s) return;
    var serial = s.serial;
    a.buffer(UTF8ToString(path), function(decoded) {
        if (s.serial !== serial || !a.sources[id]) return;
        // The node removes itself from shots when it ends, so the list holds only what a stop
        // still has to silence.
        var node = a.start(s, decoded, false, scale, function() { s.shots = s.shots.filter(function(n) { return n !== node; }); });
        s.shots.push(node);
    });
});
EM_JS(void, metro_audio_listener, (float volume), {
    if (Module.metroAudio) Module.metroAudio.master.gain.value = volume;
});
// clang-format on

namespace engine
{

WebAudioBackend::~WebAudioBackend()
{
    Close();
}

// Closing first releases the context of an earlier Open, so a repeated call starts over with no
// sources.
bool WebAudioBackend::Open(std::string& error)
{
    Close();
    m_open = metro_audio_open() != 0;
    if (!m_open) error = "this browser has no Web Audio";
    return m_open;
}

void WebAudioBackend::Close()
{
    if (m_open) metro_audio_close();
    m_open = false;
}

AudioSourceId WebAudioBackend::CreateSource()
{
    // Ids are not reused and keep counting across Close and Open, so an old id cannot reach a
    // newer source.
    const AudioSourceId id = m_next++;
    if (m_open) metro_audio_create(static_cast<int>(id));
    return id;
}

void WebAudioBackend::DestroySource(AudioSourceId id)
{
    if (!m_open) return;
    // The stop must come first: it looks the source up in the table, and destroying removes that
    // entry.
    metro_audio_stop(static_cast<int>(id));
    metro_audio_destroy(static_cast<int>(id));
}

void WebAudioBackend::SetSourceVolume(AudioSourceId id, float volume, bool mute)
{
    // Muting sends gain 0 and stores nothing here, so unmuting relies on the caller passing the
    // volume again.
    if (m_open) metro_audio_volume(static_cast<int>(id), mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f));
}

// The path is copied into a JavaScript string during the call, so the pointer need not outlive it
// even though decoding finishes later.
void WebAudioBackend::Play(AudioSourceId id, const AudioClip& clip, bool loop)
{
    if (m_open)
        metro_audio_play(static_cast<int>(id), clip.ResolvedPath().c_str(), loop ? 1 : 0, clip.Length());
}

void WebAudioBackend::SetLoop(AudioSourceId id, bool loop)
{
    if (m_open) metro_audio_loop(static_cast<int>(id), loop ? 1 : 0);
}

void WebAudioBackend::Stop(AudioSourceId id)
{
    if (m_open) metro_audio_stop(static_cast<int>(id));
}

bool WebAudioBackend::IsPlaying(AudioSourceId id) const
{
    return m_open && metro_audio_playing(static_cast<int>(id)) != 0;
}

// The scale is capped before it meets the source gain: a scale of 2 on a source at 0.25 is heard
// at 0.25 of the master volume.
void WebAudioBackend::PlayOneShot(AudioSourceId id, const AudioClip& clip, float volumeScale)
{
    if (m_open)
        metro_audio_shot(static_cast<int>(id), clip.ResolvedPath().c_str(),
                         std::clamp(volumeScale, 0.0f, 1.0f));
}

void WebAudioBackend::SetListenerVolume(float volume)
{
    if (m_open) metro_audio_listener(std::clamp(volume, 0.0f, 1.0f));
}

} // namespace engine
