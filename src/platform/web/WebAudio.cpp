/*
 * Passes clip and playback calls to the page's Module.qm object, which holds the audio context,
 * the clip map and the music wanted. On the C++ side only ids are kept: CreateClip copies the
 * samples into the page and records the id, and both play calls look the id up before crossing
 * into script. Effects need a running context at the moment of the call, while music is noted as
 * wanted first and then started.
 */
#include "platform/web/WebAudio.h"

#include <emscripten.h>

#include <algorithm>

// clang-format off
EM_JS(int, qm_audio_init, (), { return Module.qm.initAudio() ? 1 : 0; });
EM_JS(int, qm_audio_running, (), {
    return Module.qm.audio && Module.qm.audio.state === "running" ? 1 : 0;
});
// The pointer is a byte address, so it is halved to index HEAP16. slice() copies the samples, so
// the caller's vector may go as soon as this returns.
EM_JS(int, qm_audio_clip, (unsigned id, const std::int16_t* samples, int count, int rate), {
    const data = HEAP16.slice(samples >> 1, (samples >> 1) + count);
    Module.qm.clips.set(id, { data: data, rate: rate, buf: null });
    return 1;
});
EM_JS(void, qm_audio_stop_music, (), {
    Module.qm.musicWanted = null;
    Module.qm.stopMusic();
});
EM_JS(void, qm_audio_music, (unsigned id, int loop, float volume), {
    Module.qm.musicWanted = { id: id, loop: !!loop, volume: volume };
    Module.qm.startMusic();
});
// An effect asked for too early or above the limit is dropped, not queued. The count goes up here
// and down in onended, so a finished effect gives its place back.
EM_JS(void, qm_audio_oneshot, (unsigned id, float volume), {
    const qm = Module.qm;
    const clip = qm.clips.get(id);
    if (!qm.audio || !clip || qm.audio.state !== "running" || qm.effects >= qm.maxEffects) return;
    const buf = qm.bufferOf(clip);
    if (!buf) return;
    const src = qm.audio.createBufferSource();
    src.buffer = buf;
    const gain = qm.audio.createGain();
    gain.gain.value = volume;
    src.connect(gain).connect(qm.audio.destination);
    ++qm.effects;
    src.onended = () => { --qm.effects; src.disconnect(); };
    src.start();
});
EM_JS(void, qm_audio_free, (), { Module.qm.clips.clear(); });
// clang-format on

namespace plat::web {

WebAudio::WebAudio() { m_Available = qm_audio_init() != 0; }

WebAudio::~WebAudio() {
    qm_audio_stop_music();
    qm_audio_free();
}

bool WebAudio::Running() const { return m_Available && qm_audio_running() != 0; }

ClipId WebAudio::CreateClip(std::vector<std::int16_t> samples, int sampleRate) {
    if (samples.empty() || sampleRate < 3000 || sampleRate > 384000) return 0;
    // Ids start at 1, which leaves 0 to mean failure.
    const ClipId id = m_NextId++;
    if (!qm_audio_clip(id, samples.data(), static_cast<int>(samples.size()), sampleRate)) return 0;
    m_Clips.insert(id);
    return id;
}

void WebAudio::PlayMusic(ClipId clip, bool loop, float volume) {
    // Comes before the id is looked up, so an unknown clip still silences what was playing.
    qm_audio_stop_music();
    m_MusicWanted = m_Clips.count(clip) != 0;
    if (m_MusicWanted) qm_audio_music(clip, loop ? 1 : 0, std::clamp(volume, 0.f, 1.f));
}

void WebAudio::StopMusic() {
    qm_audio_stop_music();
    m_MusicWanted = false;
}

void WebAudio::PlayOneShot(ClipId clip, float volume) {
    if (m_Clips.count(clip)) qm_audio_oneshot(clip, std::clamp(volume, 0.f, 1.f));
}

}  // namespace plat::web
