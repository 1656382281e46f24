/*
 * Plays effects and looping music whose samples may still be under synthesis when they are asked
 * for. Two jobs make the samples, and OnFrame() polls both and turns finished ones into device
 * clips. The two kinds of early request differ: an effect blocks until its batch is done, while
 * music raises a flag that OnFrame() acts on when the clip arrives. Starting and stopping music do
 * not look at the stored setting; callers such as OnStart() and the toggles decide that.
 */
#include "audio/SoundManager.h"

#include <memory>

#include "audio/MusicSynth.h"
#include "audio/SoundSynth.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "rules/KeyString.h"
#include "support/NotificationScheduler.h"

namespace qm {

void SoundManager::OnSceneStart() { Register(); }

void SoundManager::SynthesiseMusicInBackground() {
    // In parts, so that where the work shares the main loop no frame carries it all.
    auto steps = std::make_shared<MusicSynth::Steps>();
    // The shared pointer keeps the steps alive after this function returns and carries their
    // progress from call to call. With nine parts, the first eight calls return false and the
    // ninth fills the samples.
    m_MusicJob.StartSteps([steps](std::vector<std::int16_t>& samples) {
        if (!steps->Step()) return false;
        samples = steps->Take();
        return true;
    });
}

void SoundManager::SynthesiseEffectsInBackground() {
    // A running batch is matched to m_EffectNames by index when it lands, so the list must not be
    // rebuilt before then.
    if (m_EffectsJob.Pending()) return;
    m_EffectNames.clear();
    for (const SoundModel& m : m_ListSound)
        if (m.synthOnFirstPlay && m.clip == 0) m_EffectNames.push_back(m.soundName);
    if (m_EffectNames.empty()) return;
    // One effect a part.
    m_EffectsJob.StartSteps([names = m_EffectNames](std::vector<std::vector<std::int16_t>>& clips) {
        // The number of clips made so far is also the index of the next name: with three names,
        // the calls see sizes 0, 1 and 2, and the third returns true. The names are captured by
        // copy, so the job does not read the member list.
        clips.push_back(SoundSynth::Effect(names[clips.size()]));
        return clips.size() >= names.size();
    });
}

// Uploads the batch of effects into the rows still waiting for their first play. Each clip's
// samples move into the audio device as they are: nothing is copied on the main thread.
void SoundManager::TakeEffects() {
    std::vector<std::vector<std::int16_t>> clips = m_EffectsJob.Take();
    for (std::size_t i = 0; i < m_EffectNames.size() && i < clips.size(); ++i) {
        plat::ClipId clip = 0;  // rows of one sound share its clip
        for (SoundModel& m : m_ListSound)
            if (m.soundName == m_EffectNames[i] && m.synthOnFirstPlay && m.clip == 0) {
                // The samples are moved out for the first waiting row, so later rows of that name
                // must reuse its clip. A name listed twice finds no waiting row the second time,
                // and its extra samples are dropped.
                if (clip == 0) clip = scene().services().audio().CreateClip(std::move(clips[i]), SoundSynth::kSampleRate);
                m.clip = clip;
                m.synthOnFirstPlay = false;
            }
    }
    m_EffectNames.clear();
}

void SoundManager::OnFrame() {
    if (m_EffectsJob.Poll()) TakeEffects();
    // Effects are handled above this line because it leaves the function whenever no music has
    // arrived.
    if (!m_MusicJob.Poll()) return;
    m_BGMusic = scene().services().audio().CreateClip(m_MusicJob.Take(), MusicSynth::kSampleRate);
    if (m_MusicWanted) {
        m_MusicWanted = false;
        StartMusicClip();
    }
}

void SoundManager::OnStart() {
    // An instance made on demand gets no source, so the play or stop call below returns at its
    // null test and sends no event.
    source = MadeWhenMissing() ? nullptr : gameObject().GetComponent<eng::AudioSource>();
    if (MusicSetting()) {
        PlayBGMusic();
    } else {
        StopBGMusic();
    }
}

bool SoundManager::Setting(const char* key) const {
    // Without an object the answer is false, although an absent key in a scene reads as 1 and
    // therefore true.
    return HasObject() && scene().prefs().GetInt(key, 1) == 1;
}

void SoundManager::Store(const char* key, int value) {
    if (HasObject()) scene().prefs().SetInt(key, value);
}

bool SoundManager::SoundSetting() const { return Setting(KeyString::KEY_SETTING_SOUND); }
bool SoundManager::MusicSetting() const { return Setting(KeyString::KEY_SETTING_MUSIC); }
bool SoundManager::VibrateSetting() const { return Setting(KeyString::KEY_SETTING_VIBRATE); }

void SoundManager::PlaySoundFx(SoundName sn) {
    if (!SoundSetting()) return;
    SoundModel* row = nullptr;
    for (SoundModel& m : m_ListSound) {
        if (m.soundName == sn) {
            row = &m;
            break;
        }
    }
    if (!row || !source) return;
    if (row->synthOnFirstPlay && m_EffectsJob.Pending()) {
        m_EffectsJob.Wait();  // only in the first moments after the start
        // This changes rows in place without resizing the table, so the row pointer found above
        // stays valid.
        TakeEffects();
    }
    // Still set here only if no batch delivered this row, and the effect is then made on the spot.
    // The flag drops first, so a row whose clip stays 0 is not tried again.
    if (row->synthOnFirstPlay) {
        row->synthOnFirstPlay = false;
        if (row->clip == 0)
            row->clip = scene().services().audio().CreateClip(SoundSynth::Effect(sn), SoundSynth::kSampleRate);
    }
    if (row->clip == 0) return;
    source->PlayOneShot(row->clip, row->volume);
    scene().PushEvent("sound", {{"name", SoundNameText(sn)}});
}

void SoundManager::PlayBGMusic() {
    if (!source) return;
    if (m_BGMusic == 0) {
        // With neither a clip nor a running job there is nothing to wait for, so no request is
        // kept and no event is sent.
        if (!m_MusicJob.Pending()) return;
        m_MusicWanted = true;
    } else {
        StartMusicClip();
    }
    scene().PushEvent("music", {{"action", "play"}});
}

bool SoundManager::MusicPlaying() const { return m_MusicWanted || (source && source->IsPlaying()); }

// Needs a non-null source: PlayBGMusic() checks it before calling, and also before raising the
// flag that leads here from OnFrame().
void SoundManager::StartMusicClip() {
    source->clip = m_BGMusic;
    source->loop = true;
    source->Play();
}

void SoundManager::StopBGMusic() {
    if (!source) return;
    // Without this, music stopped during synthesis would start once its clip arrived.
    m_MusicWanted = false;
    source->Stop();
    scene().PushEvent("music", {{"action", "stop"}});
}

void SoundManager::StopAllSound() { StopBGMusic(); }

void SoundManager::OnSound() { Store(KeyString::KEY_SETTING_SOUND, 1); }
void SoundManager::OffSound() { Store(KeyString::KEY_SETTING_SOUND, 0); }

void SoundManager::OnMusic() {
    Store(KeyString::KEY_SETTING_MUSIC, 1);
    PlayBGMusic();
}

void SoundManager::OffMusic() {
    Store(KeyString::KEY_SETTING_MUSIC, 0);
    StopBGMusic();
}

void SoundManager::OnVibrate() {
    Store(KeyString::KEY_SETTING_VIBRATE, 1);
    if (m_Push) m_Push->RegisterPush();
}

void SoundManager::OffVibrate() {
    Store(KeyString::KEY_SETTING_VIBRATE, 0);
    if (m_Push) m_Push->CancelAll();
}

// The branch follows the old state and the sprite shows the new one. A stored value other than 1
// counts as off, so the click stores 1.
void SoundManager::SoundClick(eng::Image* img) {
    if (SoundSetting()) {
        OffSound();
        SetSprite(2, img);
    } else {
        OnSound();
        SetSprite(1, img);
    }
}

void SoundManager::MusicClick(eng::Image* img) {
    if (MusicSetting()) {
        OffMusic();
        SetSprite(4, img);
    } else {
        OnMusic();
        SetSprite(3, img);
    }
}

void SoundManager::VibrateClick(eng::Image* img) {
    if (VibrateSetting()) {
        OffVibrate();
        SetSprite(6, img);
    } else {
        OnVibrate();
        SetSprite(5, img);
    }
}

void SoundManager::SetSprite(int type, eng::Image* img) {
    if (!img) return;
    // These numbers must agree with the ones the three click methods pass: odd for on, even for
    // off.
    switch (type) {
        case 1: img->SetSprite(SoundOn); break;
        case 2: img->SetSprite(SoundOff); break;
        case 3: img->SetSprite(MusicOn); break;
        case 4: img->SetSprite(MusicOff); break;
        case 5: img->SetSprite(VibrateOn); break;
        case 6: img->SetSprite(VibrateOff); break;
        default: break;
    }
}

void SoundManager::Vibrate() { (void)VibrateSetting(); }

}  // namespace qm
