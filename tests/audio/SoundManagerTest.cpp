#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/MusicSynth.h"
#include "audio/SoundManager.h"
#include "audio/SoundName.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "rules/KeyString.h"
#include "platform/NullServices.h"
#include "platform/Services.h"
#include "platform/null/RecordingAudio.h"
#include "platform/null/RecordingNotifications.h"
#include "scene/GameApp.h"

namespace {

using Call = plat::RecordingAudio::Call;
using nlohmann::json;
using qm::SoundManager;
using qm::SoundName;

// The services of one device, kept across runs of the game (a restart keeps the data folder).
// The audio records every call; `device` says whether a sound card is there (without one the
// clips are stand-ins, which keeps these runs cheap).
struct Device {
    plat::Services services;
    plat::RecordingAudio* audio = nullptr;
    plat::RecordingNotifications* reminders = nullptr;

    explicit Device(bool device = false) {
        auto a = std::make_unique<plat::RecordingAudio>(device);
        audio = a.get();
        services.SetAudio(std::move(a));
        auto n = std::make_unique<plat::RecordingNotifications>();
        reminders = n.get();
        services.SetNotifications(std::move(n));
    }
    plat::MemoryFileSystem& files() { return dynamic_cast<plat::MemoryFileSystem&>(services.files()); }
    std::unique_ptr<qm::GameApp> Start() {
        audio->ClearCalls();
        auto app = std::make_unique<qm::GameApp>(services, qm::GameOptions{});
        app->Start();
        return app;
    }
};

std::vector<json> Events(qm::GameApp& app, const std::string& kind) {
    std::vector<json> out;
    for (const json& e : app.runtime().events.Pending())
        if (e["kind"] == kind) out.push_back(e);
    return out;
}

// The clip the sound table holds for a name (0 when none).
plat::ClipId ClipOf(SoundManager& s, SoundName sn) {
    for (const qm::SoundModel& m : s.m_ListSound)
        if (m.soundName == sn) return m.clip;
    return 0;
}

TEST(SoundManager, FirstStartLoopsTheMusicAndEveryNamePlaysItsOwnClip) {
    Device device;
    auto app = device.Start();
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);

    auto music = device.audio->CallsOf(Call::Kind::PlayMusic);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].clip, sound->m_BGMusic);
    EXPECT_NE(sound->m_BGMusic, 0u);
    EXPECT_TRUE(music[0].loop);
    EXPECT_TRUE(device.audio->MusicPlaying());
    auto musicEvents = Events(*app, "music");
    ASSERT_EQ(musicEvents.size(), 1u);
    EXPECT_EQ(musicEvents[0]["action"], "play");

    std::set<plat::ClipId> clips;
    for (int i = 0; i < qm::kSoundCount; ++i) {
        const auto sn = static_cast<SoundName>(i);
        SCOPED_TRACE(qm::SoundNameText(sn));
        device.audio->ClearCalls();
        const std::size_t before = Events(*app, "sound").size();
        sound->PlaySoundFx(sn);
        auto shots = device.audio->CallsOf(Call::Kind::OneShot);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0].clip, ClipOf(*sound, sn));
        EXPECT_GT(shots[0].volume, 0.f);
        clips.insert(shots[0].clip);
        auto events = Events(*app, "sound");
        ASSERT_EQ(events.size(), before + 1);
        EXPECT_EQ(events.back()["name"], qm::SoundNameText(sn));
        // The effect mixes over the music; nothing stops it.
        EXPECT_TRUE(device.audio->CallsOf(Call::Kind::StopMusic).empty());
    }
    EXPECT_EQ(clips.size(), static_cast<std::size_t>(qm::kSoundCount));
}

TEST(SoundManager, SoundOffSilencesEveryEffectButNotTheMusic) {
    Device device;
    device.files().files["mem/prefs.json"] = R"({"key_setting_sound":0})";
    auto app = device.Start();
    SoundManager* sound = SoundManager::Instance();
    for (int i = 0; i < qm::kSoundCount; ++i) sound->PlaySoundFx(static_cast<SoundName>(i));
    EXPECT_TRUE(device.audio->CallsOf(Call::Kind::OneShot).empty());
    EXPECT_TRUE(Events(*app, "sound").empty());
    EXPECT_EQ(device.audio->CallsOf(Call::Kind::PlayMusic).size(), 1u);
}

TEST(SoundManager, MusicOffAtStartStopsInsteadOfPlaying) {
    Device device;
    device.files().files["mem/prefs.json"] = R"({"key_setting_music":0})";
    auto app = device.Start();
    EXPECT_TRUE(device.audio->CallsOf(Call::Kind::PlayMusic).empty());
    EXPECT_FALSE(device.audio->MusicPlaying());
    auto events = Events(*app, "music");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["action"], "stop");
    // Effects still play.
    SoundManager::Instance()->PlaySoundFx(SoundName::Place);
    EXPECT_EQ(device.audio->CallsOf(Call::Kind::OneShot).size(), 1u);
}

TEST(SoundManager, EachToggleStoresSwitchesAndShowsItsIcon) {
    Device device;
    auto app = device.Start();
    SoundManager* s = SoundManager::Instance();
    eng::Image* img = app->scene().CreateObject("ToggleImage")->AddComponent<eng::Image>();
    eng::Prefs& prefs = app->prefs();

    // Sound: off then on.
    s->SoundClick(img);
    EXPECT_EQ(prefs.GetInt(qm::KeyString::KEY_SETTING_SOUND, 1), 0);
    EXPECT_EQ(img->sprite(), s->SoundOff);
    s->SoundClick(img);
    EXPECT_EQ(prefs.GetInt(qm::KeyString::KEY_SETTING_SOUND, 1), 1);
    EXPECT_EQ(img->sprite(), s->SoundOn);

    // Music: off stops it, on starts it again from the beginning.
    device.audio->ClearCalls();
    s->MusicClick(img);
    EXPECT_EQ(prefs.GetInt(qm::KeyString::KEY_SETTING_MUSIC, 1), 0);
    EXPECT_EQ(img->sprite(), s->MusicOff);
    EXPECT_FALSE(device.audio->MusicPlaying());
    s->MusicClick(img);
    EXPECT_EQ(prefs.GetInt(qm::KeyString::KEY_SETTING_MUSIC, 1), 1);
    EXPECT_EQ(img->sprite(), s->MusicOn);
    EXPECT_TRUE(device.audio->MusicPlaying());
    ASSERT_EQ(device.audio->Calls().size(), 2u);
    EXPECT_EQ(device.audio->Calls()[0].kind, Call::Kind::StopMusic);
    EXPECT_EQ(device.audio->Calls()[1].kind, Call::Kind::PlayMusic);
    auto music = Events(*app, "music");
    ASSERT_GE(music.size(), 3u);
    EXPECT_EQ(music[music.size() - 2]["action"], "stop");
    EXPECT_EQ(music.back()["action"], "play");

    // Vibrate: off cancels every reminder, on schedules the five anew.
    ASSERT_EQ(device.reminders->Pending().size(), 5u);
    s->VibrateClick(img);
    EXPECT_EQ(prefs.GetInt(qm::KeyString::KEY_SETTING_VIBRATE, 1), 0);
    EXPECT_EQ(img->sprite(), s->VibrateOff);
    EXPECT_TRUE(device.reminders->Pending().empty());
    s->VibrateClick(img);
    EXPECT_EQ(prefs.GetInt(qm::KeyString::KEY_SETTING_VIBRATE, 1), 1);
    EXPECT_EQ(img->sprite(), s->VibrateOn);
    EXPECT_EQ(device.reminders->Pending().size(), 5u);
}

TEST(SoundManager, SettingsSurviveARestart) {
    Device device;
    {
        auto first = device.Start();
        SoundManager* s = SoundManager::Instance();
        s->SoundClick(nullptr);
        s->MusicClick(nullptr);
        s->VibrateClick(nullptr);
        first->Tick(1.0 / 60);  // written at the end of the frame
    }
    {
        auto second = device.Start();
        SoundManager* s = SoundManager::Instance();
        EXPECT_FALSE(s->SoundSetting());
        EXPECT_FALSE(s->MusicSetting());
        EXPECT_FALSE(s->VibrateSetting());
        EXPECT_TRUE(device.audio->CallsOf(Call::Kind::PlayMusic).empty());
        EXPECT_FALSE(device.audio->MusicPlaying());
        EXPECT_TRUE(device.reminders->Pending().empty());
        s->PlaySoundFx(SoundName::TileBreak);
        EXPECT_TRUE(device.audio->CallsOf(Call::Kind::OneShot).empty());

        // All back on, and that survives too.
        s->SoundClick(nullptr);
        s->MusicClick(nullptr);
        s->VibrateClick(nullptr);
        second->Tick(1.0 / 60);
    }
    auto third = device.Start();
    EXPECT_EQ(device.audio->CallsOf(Call::Kind::PlayMusic).size(), 1u);
    EXPECT_EQ(device.reminders->Pending().size(), 5u);
    SoundManager::Instance()->PlaySoundFx(SoundName::TileBreak);
    EXPECT_EQ(device.audio->CallsOf(Call::Kind::OneShot).size(), 1u);
}

TEST(SoundManager, OnlyTheFirstRowOfANameCounts) {
    Device device;
    auto app = device.Start();
    SoundManager* s = SoundManager::Instance();
    const plat::ClipId place = ClipOf(*s, SoundName::Place);
    // A row without a clip in front of the real one: that name plays nothing.
    qm::SoundModel empty;
    empty.soundName = SoundName::Place;
    s->m_ListSound.insert(s->m_ListSound.begin(), empty);
    s->PlaySoundFx(SoundName::Place);
    EXPECT_TRUE(device.audio->CallsOf(Call::Kind::OneShot).empty());
    // A row in front with its own clip and volume: that one plays.
    s->m_ListSound.front().clip = place;
    s->m_ListSound.front().volume = 0.25f;
    s->PlaySoundFx(SoundName::Place);
    auto shots = device.audio->CallsOf(Call::Kind::OneShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FLOAT_EQ(shots[0].volume, 0.25f);
    // A name with no row at all plays nothing.
    s->m_ListSound.clear();
    s->PlaySoundFx(SoundName::Lose);
    EXPECT_EQ(device.audio->CallsOf(Call::Kind::OneShot).size(), 1u);
}

TEST(SoundManager, SetSpriteMapsTypesToIcons) {
    Device device;
    auto app = device.Start();
    SoundManager* s = SoundManager::Instance();
    eng::Image* img = app->scene().CreateObject("Img")->AddComponent<eng::Image>();
    const eng::SpriteRef expected[6] = {s->SoundOn, s->SoundOff, s->MusicOn, s->MusicOff, s->VibrateOn, s->VibrateOff};
    std::set<eng::Sprite*> distinct;
    for (int type = 1; type <= 6; ++type) {
        ASSERT_NE(expected[type - 1], nullptr);
        distinct.insert(expected[type - 1].get());
        s->SetSprite(type, img);
        EXPECT_EQ(img->sprite(), expected[type - 1]) << type;
    }
    EXPECT_EQ(distinct.size(), 6u);
    for (int bad : {0, 7, -1}) {
        s->SetSprite(bad, img);
        EXPECT_EQ(img->sprite(), s->VibrateOff) << bad;  // unchanged
    }
    s->SetSprite(1, nullptr);  // no image: nothing to do
}

TEST(SoundManager, WithoutARegisteredOneABareInstancePlaysNothing) {
    plat::Services services;
    auto audio = std::make_unique<plat::RecordingAudio>();
    plat::RecordingAudio* rec = audio.get();
    services.SetAudio(std::move(audio));
    eng::Prefs prefs(services.files(), "mem/prefs.json");
    eng::Runtime runtime(services, prefs);
    {
        eng::Scene scene(runtime);
        scene.Start();
        SoundManager* bare = SoundManager::Instance();
        ASSERT_NE(bare, nullptr);
        EXPECT_EQ(SoundManager::Instance(), bare);
        scene.RunFrame(1.0 / 60);  // its start: no audio output to find
        bare->PlaySoundFx(SoundName::Place);
        bare->PlayBGMusic();
        bare->StopAllSound();
        EXPECT_TRUE(rec->Calls().empty());
        EXPECT_TRUE(runtime.events.Pending().empty());
    }
    EXPECT_EQ(eng::Scene::Current(), nullptr);
    EXPECT_EQ(SoundManager::Instance(), nullptr);  // no scene, no instance
}

// FNV-1a over 16-bit samples, to pin the synthesised sound bit for bit.
std::uint64_t Fnv(const std::vector<std::int16_t>& pcm, std::uint64_t h = 1469598103934665603ull) {
    for (std::int16_t v : pcm) {
        h ^= static_cast<std::uint16_t>(v);
        h *= 1099511628211ull;
    }
    return h;
}

// With a sound card the music arrives from its own thread: the first frames run without it, it
// starts on the frame after its samples are ready, and its "music" event is sent at start as
// before. Each effect is made when first played and plays (and names itself) at once.
TEST(SoundManager, WithASoundCardTheMusicStartsWhenItsSamplesAreReady) {
    struct Case {
        const char* prefs;
        bool plays;
    };
    for (const Case& c : {Case{"{}", true}, Case{R"({"key_setting_music":0})", false}}) {
        SCOPED_TRACE(c.prefs);
        Device device(true);
        device.files().files["mem/prefs.json"] = c.prefs;
        auto app = device.Start();
        SoundManager* s = SoundManager::Instance();
        EXPECT_EQ(s->m_BGMusic, 0u);
        EXPECT_TRUE(device.audio->CallsOf(Call::Kind::PlayMusic).empty());
        auto events = Events(*app, "music");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["action"], c.plays ? "play" : "stop");
        EXPECT_EQ(s->MusicPlaying(), c.plays) << "a script sees the music on while its samples are made";

        s->WaitForMusic();
        app->Tick(1.0 / 60);
        ASSERT_NE(s->m_BGMusic, 0u);
        auto music = device.audio->CallsOf(Call::Kind::PlayMusic);
        ASSERT_EQ(music.size(), c.plays ? 1u : 0u);
        EXPECT_EQ(device.audio->MusicPlaying(), c.plays);
        if (c.plays) {
            EXPECT_EQ(music[0].clip, s->m_BGMusic);
            EXPECT_TRUE(music[0].loop);
        }
        for (int i = 0; i < 3; ++i) app->Tick(1.0 / 60);
        EXPECT_EQ(device.audio->CallsOf(Call::Kind::PlayMusic).size(), c.plays ? 1u : 0u);
        EXPECT_EQ(Events(*app, "music").size(), 1u);  // no second event when the clip arrives
        if (!c.plays) {
            s->OnMusic();  // turned on later: plays at once
            EXPECT_EQ(device.audio->CallsOf(Call::Kind::PlayMusic).size(), 1u);
        }
    }
}

TEST(SoundManager, MusicStoppedBeforeItsSamplesArriveDoesNotStart) {
    Device device(true);
    auto app = device.Start();
    SoundManager* s = SoundManager::Instance();
    s->OffMusic();
    EXPECT_FALSE(s->MusicPlaying());
    s->WaitForMusic();
    app->Tick(1.0 / 60);
    EXPECT_NE(s->m_BGMusic, 0u);
    EXPECT_TRUE(device.audio->CallsOf(Call::Kind::PlayMusic).empty());
    EXPECT_FALSE(device.audio->MusicPlaying());
}

// The clips that reach the sound card are exactly the samples made before synthesis moved off
// the first frame (checksums of that build's buffers).
TEST(SoundManager, TheUploadedClipsKeepTheirSamplesBitForBit) {
    Device device(true);
    auto app = device.Start();
    SoundManager* s = SoundManager::Instance();
    s->WaitForMusic();
    app->Tick(1.0 / 60);
    EXPECT_EQ(Fnv(device.audio->Samples(s->m_BGMusic)), 0x5d6c95ffe222228cull);
    std::uint64_t effects = 1469598103934665603ull;
    for (int i = 0; i < qm::kSoundCount; ++i) {
        s->PlaySoundFx(static_cast<SoundName>(i));
        effects = Fnv(device.audio->Samples(ClipOf(*s, static_cast<SoundName>(i))), effects);
    }
    EXPECT_EQ(effects, 0x1fba08a1c478ed1bull);
    // The same as the synthesisers give now.
    EXPECT_EQ(device.audio->Samples(s->m_BGMusic), qm::MusicSynth::Loop());
}

TEST(SoundManager, WithASoundCardTheClipsAreRealAndTheMusicIsTheLoop) {
    Device device(true);
    auto app = device.Start();
    SoundManager* s = SoundManager::Instance();
    s->WaitForMusic();
    app->Tick(1.0 / 60);
    for (int i = 0; i < qm::kSoundCount; ++i) {
        const std::size_t before = Events(*app, "sound").size();
        s->PlaySoundFx(static_cast<SoundName>(i));  // each effect is made at its first play
        auto events = Events(*app, "sound");
        ASSERT_EQ(events.size(), before + 1) << i;
        EXPECT_EQ(events.back()["name"], qm::SoundNameText(static_cast<SoundName>(i)));
    }
    // Every clip of the sound table and the music was made at 44.1 kHz (other subsystems make
    // clips of their own; those are not looked at here).
    std::vector<plat::ClipId> ours = {s->m_BGMusic};
    for (const qm::SoundModel& m : s->m_ListSound) ours.push_back(m.clip);
    for (plat::ClipId id : ours) {
        bool found = false;
        for (const Call& c : device.audio->CallsOf(Call::Kind::CreateClip)) {
            if (c.clip != id) continue;
            found = true;
            EXPECT_EQ(c.sampleRate, 44100) << id;
        }
        EXPECT_TRUE(found) << id;
    }
    EXPECT_EQ(device.audio->Samples(s->m_BGMusic).size(), static_cast<std::size_t>(qm::MusicSynth::kLoopSamples));
    for (int i = 0; i < qm::kSoundCount; ++i) {
        const auto& pcm = device.audio->Samples(ClipOf(*s, static_cast<SoundName>(i)));
        EXPECT_GT(pcm.size(), 44100u / 20) << i;  // at least 50 ms
        EXPECT_LT(pcm.size(), 44100u * 2) << i;   // under two seconds
    }
}

TEST(SoundManager, TheSceneEndingStopsTheMusic) {
    Device device;
    {
        auto app = device.Start();
        EXPECT_TRUE(device.audio->MusicPlaying());
    }
    EXPECT_FALSE(device.audio->MusicPlaying());
}

}  // namespace
