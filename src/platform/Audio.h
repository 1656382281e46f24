#pragma once
// The sound seam: clips from PCM in memory, one music channel, one-shot effects.
#include <string>
#include <vector>

#include "platform/Types.h"

namespace plat {

/// Plays sound. With no device every call is accepted and nothing is heard.
class Audio {
public:
    virtual ~Audio() = default;
    /// True when a real output device is open.
    virtual bool Available() const = 0;
    /// Makes a clip from mono 16-bit samples at `sampleRate` Hz. Returns 0 on failure. The
    /// samples are handed over: a service may keep them as the clip's own (a tune is megabytes).
    virtual ClipId CreateClip(std::vector<std::int16_t> samples, int sampleRate) = 0;
    /// Starts the music channel with a clip (replacing any), looping when `loop`, volume 0..1.
    virtual void PlayMusic(ClipId clip, bool loop, float volume) = 0;
    /// Stops the music channel.
    virtual void StopMusic() = 0;
    /// True while music plays.
    virtual bool MusicPlaying() const = 0;
    /// Plays a clip once on a free effect channel at volume 0..1.
    virtual void PlayOneShot(ClipId clip, float volume) = 0;
};

}  // namespace plat
