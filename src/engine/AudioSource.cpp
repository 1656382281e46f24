/*
 * Passes a source's clip and one-shots to the scene's audio service, remembering the service on
 * which it started its clip.
 */
#include "engine/AudioSource.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace eng {

AudioSource::~AudioSource() {
    // Uses the remembered pointer, so stopping doesn't depend on still having an object or scene.
    if (m_Started) m_Started->StopMusic();
}

void AudioSource::Play() {
    if (clip == 0 || !HasObject()) return;
    plat::Audio& audio = scene().services().audio();
    audio.PlayMusic(clip, loop, volume);
    m_Started = &audio;
}

void AudioSource::Stop() {
    if (!HasObject()) return;
    scene().services().audio().StopMusic();
    m_Started = nullptr;
}

bool AudioSource::IsPlaying() const {
    return m_Started && HasObject() && &scene().services().audio() == m_Started && m_Started->MusicPlaying();
}

void AudioSource::PlayOneShot(plat::ClipId c, float volumeScale) {
    if (c == 0 || !HasObject()) return;
    scene().services().audio().PlayOneShot(c, volume * volumeScale);
}

}  // namespace eng
