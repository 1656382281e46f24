#include <algorithm>
#include <cmath>

#include "audio/HapticFeedback.h"
#include "audio/MusicSynth.h"
#include "audio/SoundManager.h"
#include "audio/SoundSynth.h"
#include "engine/AudioSource.h"
#include "scene/Builders.h"
#include "scene/SettingIcons.h"
#include "support/NotificationScheduler.h"

namespace qm {

namespace {
// Without a device nothing is heard, so the clips are not synthesised: each gets a one-sample
// silent stand-in and the sound table behaves exactly the same.
plat::ClipId StandIn(plat::Audio& audio, int rate) { return audio.CreateClip({0}, rate); }
}  // namespace

// The sound controller on its own object with its audio output, the vibration's feedback, and
// the eight setting icons drawn at the screen's pixel size. The clips are synthesised in memory
// (nothing is read from or written to disk), off the path to the first frame: the effects and
// the music loop each on a thread of their own (an effect played before they arrive waits for
// them), the music starting when it arrives.
void BuildAudio(SceneContext& ctx) {
    plat::Services& services = ctx.scene.services();
    plat::Audio& audio = services.audio();

    eng::GameObject* obj = ctx.scene.CreateObject("SoundManager");
    auto* output = obj->AddComponent<eng::AudioSource>();
    output->volume = 1.f;
    auto* sound = obj->AddComponent<SoundManager>();

    for (int i = 0; i < kSoundCount; ++i) {
        const auto sn = static_cast<SoundName>(i);
        SoundModel row;
        row.strName = SoundNameText(sn);
        row.soundName = sn;
        row.clip = audio.Available() ? 0 : StandIn(audio, SoundSynth::kSampleRate);
        row.synthOnFirstPlay = audio.Available();
        row.volume = 1.f;
        sound->m_ListSound.push_back(row);
    }
    if (audio.Available()) {
        sound->SynthesiseMusicInBackground();
        sound->SynthesiseEffectsInBackground();
    } else {
        sound->m_BGMusic = StandIn(audio, MusicSynth::kSampleRate);
    }

    const float scale = ctx.playCanvas ? ctx.playCanvas->ScaleFactor() : 1.f;
    const int px = std::max(8, static_cast<int>(std::ceil(SettingIcons::kReferenceSize * scale)));
    const float ppu = px / SettingIcons::kReferenceSize;
    eng::SpriteRef* icons[6] = {&sound->SoundOn,   &sound->SoundOff,  &sound->MusicOn,
                                &sound->MusicOff,  &sound->VibrateOn, &sound->VibrateOff};
    // Shown in the settings popup only: drawn at their first use.
    for (int type = 1; type <= 6; ++type)
        *icons[type - 1] =
            eng::Sprite::CreateLazy(services.renderer(), px, px, ppu, [type, px] { return SettingIcons::Draw(type, px); });

    // The buzz on a placement and a clear, beside the sound, with its toggle's two pictures.
    auto* haptics = ctx.scene.CreateObject("HapticFeedback")->AddComponent<HapticFeedback>();
    for (int type : {7, 8})
        (type == 7 ? haptics->m_IconOn : haptics->m_IconOff) =
            eng::Sprite::CreateLazy(services.renderer(), px, px, ppu, [type, px] { return SettingIcons::Draw(type, px); });

    if (eng::GameObject* push = ctx.scene.Find("NotificationScheduler"))
        sound->m_Push = push->GetComponent<NotificationScheduler>();
}

}  // namespace qm
