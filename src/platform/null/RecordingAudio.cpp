/*
 * Logs each request in m_Calls, in the order made, and plays nothing. Clips live in a separate map
 * keyed by id, and PlayMusic looks in that map to decide whether music counts as playing.
 */
#include "platform/null/RecordingAudio.h"

#include <utility>

namespace plat {

ClipId RecordingAudio::CreateClip(std::vector<std::int16_t> samples, int sampleRate) {
    Call call;
    call.kind = Call::Kind::CreateClip;
    call.sampleRate = sampleRate;
    // Counted here because the move below empties `samples`.
    call.sampleCount = samples.size();
    // A refused clip is still logged, with id 0, and uses up no id: the next good one continues
    // the sequence.
    if (!samples.empty() && sampleRate > 0) {
        call.clip = m_NextId++;
        m_Clips[call.clip] = std::move(samples);
    }
    m_Calls.push_back(call);
    return call.clip;
}

void RecordingAudio::PlayMusic(ClipId clip, bool loop, float volume) {
    Call call;
    call.kind = Call::Kind::PlayMusic;
    call.clip = clip;
    call.loop = loop;
    call.volume = volume;
    m_Calls.push_back(call);
    // An unknown id clears the flag even if music was playing.
    m_MusicPlaying = m_Clips.count(clip) != 0;
}

void RecordingAudio::StopMusic() {
    Call call;
    call.kind = Call::Kind::StopMusic;
    m_Calls.push_back(call);
    m_MusicPlaying = false;
}

void RecordingAudio::PlayOneShot(ClipId clip, float volume) {
    Call call;
    call.kind = Call::Kind::OneShot;
    call.clip = clip;
    call.volume = volume;
    m_Calls.push_back(call);
}

std::vector<RecordingAudio::Call> RecordingAudio::CallsOf(Call::Kind kind) const {
    std::vector<Call> out;
    for (const Call& c : m_Calls) {
        if (c.kind == kind) out.push_back(c);
    }
    return out;
}

const std::vector<std::int16_t>& RecordingAudio::Samples(ClipId clip) const {
    // Static, so the reference returned for an unknown id outlives the call.
    static const std::vector<std::int16_t> kNone;
    const auto it = m_Clips.find(clip);
    return it == m_Clips.end() ? kNone : it->second;
}

}  // namespace plat
