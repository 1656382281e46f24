#pragma once
// An audio output on a scene object: one clip that can loop, and one-shot effects over it.
#include "engine/Component.h"
#include "platform/Audio.h"

namespace eng {

/// Plays through the scene's audio service. Its own clip goes to the platform's single music
/// channel (so a scene has one source that plays a clip of its own); one-shots mix over it on
/// the effect channels. Without a sound device every call is accepted and nothing is heard.
/// Destroying the source stops the clip it started (the audio service must outlive it).
class AudioSource : public Component {
public:
    ~AudioSource() override;

    /// The clip Play() starts (0: none).
    plat::ClipId clip = 0;
    /// Whether Play() loops the clip.
    bool loop = false;
    /// Volume 0..1 of the clip and of every one-shot.
    float volume = 1.f;

    /// Starts `clip` from its beginning (replacing whatever the music channel played). Does
    /// nothing when `clip` is 0 or the component has no object.
    void Play();
    /// Stops the clip (the music channel).
    void Stop();
    /// True while the music channel plays a clip started by this source.
    bool IsPlaying() const;
    /// Plays `c` once at `volume` × `volumeScale` (clamped to 0..1 by the device). 0 is ignored.
    void PlayOneShot(plat::ClipId c, float volumeScale = 1.f);

private:
    plat::Audio* m_Started = nullptr;  // the service this source's clip was started on
};

}  // namespace eng
