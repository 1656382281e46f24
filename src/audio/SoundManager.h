#pragma once
// Music, sound effects by name, and the three player settings with their button icons.
#include <vector>

#include "audio/SoundModel.h"
#include "audio/SoundName.h"
#include <memory>
#include <vector>

#include "audio/SynthJob.h"
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/SceneSingleton.h"
#include "engine/Sprite.h"

namespace eng {
class Image;
}

namespace qm {

class NotificationScheduler;

/// The sound controller, one per play scene. Settings live only in the preference store
/// (KeyString::KEY_SETTING_SOUND, _MUSIC, _VIBRATE: 1 on, 0 off, on when absent, any other value
/// off) and are read at each use. Every effect played shows as a "sound" event and every music
/// start and stop as a "music" event.
///
/// Instance() is the one registered by its scene. When none has registered, a bare one is made on
/// a new object of eng::Scene::Current() and registered: it has no audio output and an empty
/// sound table, so it plays nothing. Null when there is no scene.
class SoundManager : public eng::Component, public eng::SceneSingleton<SoundManager, eng::WhenMissing::MakeInScene> {
public:
    static constexpr const char* kObjectName = "SoundManager";

    /// Registers this instance.
    void OnSceneStart() override;
    /// Once the music's samples are ready: uploads them as m_BGMusic and, when the music was
    /// asked for meanwhile (and not stopped since), starts it.
    void OnFrame() override;
    /// Synthesises the music loop off the main thread (where the build has none, a part a frame);
    /// until it arrives m_BGMusic stays 0 and a request to play it is remembered (its "music"
    /// event is sent at the request).
    void SynthesiseMusicInBackground();
    /// Blocks until the background music is synthesised; the next frame uploads it.
    void WaitForMusic() { m_MusicJob.Wait(); }
    /// Synthesises, off the main thread (where the build has none, an effect a frame), every
    /// effect of the table still waiting for its first play; each row gets its clip on the frame
    /// they arrive (a row played before then waits for them). Call once the table is filled.
    void SynthesiseEffectsInBackground();
    /// Finds the audio output on this object; starts the music when its setting reads 1, else
    /// stops it.
    void OnStart() override;

    /// Plays one effect once over the music, when the sound setting reads 1 and the first row of
    /// the table with that name has a clip (made now, or waited for from the background batch, if
    /// the row waits for its first play). Other
    /// rows of the same name are not looked at.
    void PlaySoundFx(SoundName sn);
    /// Puts the music clip on the output, looping, from its beginning (needs both; while the
    /// clip is still being synthesised, it starts when it arrives).
    void PlayBGMusic();
    /// Stops the output (music and all).
    void StopBGMusic();
    /// Stops the output (music and all).
    void StopAllSound();

    /// Stores 1 / 0 under the sound key.
    void OnSound();
    void OffSound();
    /// Stores 1 under the music key, then starts the music.
    void OnMusic();
    /// Stores 0 under the music key, then stops the music.
    void OffMusic();
    /// Stores 1 under the vibrate key, then schedules the reminders anew.
    void OnVibrate();
    /// Stores 0 under the vibrate key, then cancels every reminder.
    void OffVibrate();

    /// Toggles a setting and shows its new state on `img` (the pressed button's image; null:
    /// only the toggle).
    void SoundClick(eng::Image* img);
    void MusicClick(eng::Image* img);
    void VibrateClick(eng::Image* img);
    /// Sets `img`'s sprite by `type`: 1 SoundOn, 2 SoundOff, 3 MusicOn, 4 MusicOff, 5 VibrateOn,
    /// 6 VibrateOff. Any other type, or a null image, changes nothing.
    void SetSprite(int type, eng::Image* img);
    /// Reads the vibrate setting and does nothing else: nothing in the game vibrates the device.
    void Vibrate();

    /// The settings as they are stored now (true: reads 1).
    bool SoundSetting() const;
    bool MusicSetting() const;
    bool VibrateSetting() const;
    /// True while the music plays, or has been asked for and starts as soon as its samples are
    /// made: what a script sees does not depend on how fast the synthesis thread is.
    bool MusicPlaying() const;

    /// The audio output, found on this object when the component starts (null: silent).
    eng::AudioSource* source = nullptr;
    /// The background music clip (0: none).
    plat::ClipId m_BGMusic = 0;
    /// The sound table.
    std::vector<SoundModel> m_ListSound;
    /// The icons of the three setting buttons in their two states.
    eng::SpriteRef SoundOn, SoundOff, MusicOn, MusicOff, VibrateOn, VibrateOff;
    /// The reminder component (may be null: the vibrate toggle then only stores the setting).
    NotificationScheduler* m_Push = nullptr;

private:
    bool Setting(const char* key) const;
    void Store(const char* key, int value);
    void StartMusicClip();
    void TakeEffects();
    SynthJob m_MusicJob;
    // The effects of the rows waiting for their first play, one clip each, in m_EffectNames' order.
    SynthBatchJob m_EffectsJob;
    std::vector<SoundName> m_EffectNames;
    bool m_MusicWanted = false;  // asked to play while the clip was still being made
};

}  // namespace qm
