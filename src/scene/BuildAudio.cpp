#include <algorithm>
#include <cmath>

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
plat::ClipId MakeClip(plat::Audio& audio, std::vector<std::int16_t> (*make)(SoundName), SoundName sn) {
    if (!audio.Available()) return audio.CreateClip({0}, SoundSynth::kSampleRate);
    return audio.CreateClip(make(sn), SoundSynth::kSampleRate);
}
}  // namespace

// The sound controller on its own object with its audio output, the clips synthesised here at
// start (nothing is read from or written to disk), and the six setting icons drawn at the
// screen's pixel size.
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
        row.clip = MakeClip(audio, &SoundSynth::Effect, sn);
        row.volume = 1.f;
        sound->m_ListSound.push_back(row);
    }
    sound->m_BGMusic = audio.Available() ? audio.CreateClip(MusicSynth::Loop(), MusicSynth::kSampleRate)
                                         : audio.CreateClip({0}, MusicSynth::kSampleRate);

    const float scale = ctx.playCanvas ? ctx.playCanvas->ScaleFactor() : 1.f;
    const int px = std::max(8, static_cast<int>(std::ceil(SettingIcons::kReferenceSize * scale)));
    const float ppu = px / SettingIcons::kReferenceSize;
    eng::SpriteRef* icons[6] = {&sound->SoundOn,   &sound->SoundOff,  &sound->MusicOn,
                                &sound->MusicOff,  &sound->VibrateOn, &sound->VibrateOff};
    for (int type = 1; type <= 6; ++type)
        *icons[type - 1] = eng::Sprite::Create(services.renderer(), SettingIcons::Draw(type, px), ppu);

    if (eng::GameObject* push = ctx.scene.Find("NotificationScheduler"))
        sound->m_Push = push->GetComponent<NotificationScheduler>();
}

}  // namespace qm
