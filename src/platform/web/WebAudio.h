#pragma once
// Sound in a browser: WebAudio buffers made from the game's synthesised samples.
#include <set>

#include "platform/Audio.h"

namespace plat::web {

/// plat::Audio on one AudioContext: a clip is an AudioBuffer; music is one looping source,
/// effects are one-shot sources (at most 15 at once; more are dropped). Browsers start sound
/// only after the player's first touch or key, so the context is made then: until then clips
/// wait as samples, the music asked for starts at that touch, and effects are not heard.
/// Without WebAudio every call is accepted and nothing is heard. MusicPlaying() follows
/// PlayMusic/StopMusic either way.
class WebAudio : public Audio {
public:
    /// Arms the AudioContext's making on the first touch or key.
    WebAudio();
    /// Stops the music and frees the clips.
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    /// True when the browser has WebAudio (the context may still wait for the first touch).
    bool Available() const override { return m_Available; }
    /// 0 for no samples or a rate outside 3000..384000 Hz (WebAudio's range).
    ClipId CreateClip(std::vector<std::int16_t> samples, int sampleRate) override;
    /// Unknown clip ids stop the music and play nothing. Volume is clamped to 0..1.
    void PlayMusic(ClipId clip, bool loop, float volume) override;
    void StopMusic() override;
    bool MusicPlaying() const override { return m_MusicWanted; }
    /// Dropped when 15 effects are playing or the clip is unknown.
    void PlayOneShot(ClipId clip, float volume) override;

    /// True once the context runs (after the first touch).
    bool Running() const;

private:
    bool m_Available = false;
    bool m_MusicWanted = false;
    ClipId m_NextId = 1;
    std::set<ClipId> m_Clips;
};

}  // namespace plat::web
