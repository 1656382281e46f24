// Sound: clips and channels on SDL's dummy device, and a silent service when no device opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlContext.h"

namespace {

using plat::sdl::SdlAudio;

std::vector<std::int16_t> Tone(int sampleRate, double seconds) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(sampleRate * seconds));
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = static_cast<std::int16_t>(8000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * static_cast<double>(i) / sampleRate));
    }
    return s;
}

class Audio : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sdl.Ok()) << sdl.Error(); }
    plat::sdl::SdlContext sdl;
};

TEST_F(Audio, DummyDeviceTakesClipsMusicAndEffects) {
    SdlAudio::Options options;
    options.dummyDriver = true;
    SdlAudio audio(options);
    ASSERT_TRUE(audio.Available());
    EXPECT_EQ(audio.DeviceRate(), 44100);

    // A second at 22.05 kHz is still a second at the device's rate, whatever its layout.
    const plat::ClipId music = audio.CreateClip(Tone(22050, 1.0), 22050);
    ASSERT_NE(music, 0u);
    EXPECT_NEAR(audio.ClipSeconds(music), 1.0, 0.01);
    const plat::ClipId click = audio.CreateClip(Tone(44100, 0.05), 44100);
    ASSERT_NE(click, 0u);
    EXPECT_NE(click, music);
    EXPECT_NEAR(audio.ClipSeconds(click), 0.05, 0.005);
    // Mono 16-bit at the device's rate, and none of the conversion's working room kept: a
    // second at 22.05 kHz becomes 44100 samples of two bytes.
    EXPECT_EQ(audio.DeviceChannels(), 1);
    EXPECT_EQ(audio.ClipBytes(music), 88200u);

    for (int i = 0; i < 40; ++i) audio.PlayOneShot(click, 1.0f);
    EXPECT_FALSE(audio.MusicPlaying()) << "an effect took the music channel";
    audio.PlayMusic(music, true, 0.6f);
    EXPECT_TRUE(audio.MusicPlaying());
    for (int i = 0; i < 40; ++i) audio.PlayOneShot(click, 1.0f);  // more than there are effect channels
    EXPECT_TRUE(audio.MusicPlaying()) << "effects must never take the music channel";
    audio.PlayMusic(click, false, 2.0f);  // replaces the music; volume clamps
    EXPECT_TRUE(audio.MusicPlaying());
    audio.StopMusic();
    EXPECT_FALSE(audio.MusicPlaying());
    audio.PlayMusic(9999, true, 1.0f);
    EXPECT_FALSE(audio.MusicPlaying());
    audio.PlayOneShot(9999, 1.0f);
    audio.PlayOneShot(0, 1.0f);
}

TEST_F(Audio, ChannelsAreScaledSummedAndClipped) {
    SdlAudio::Options options;
    options.dummyDriver = true;
    options.paused = true;  // the test pulls the mix itself
    SdlAudio audio(options);
    ASSERT_TRUE(audio.Available());
    ASSERT_EQ(audio.DeviceChannels(), 1);
    // At the device's rate a mono clip is taken as it is (SDL's conversion may round a sample
    // down by one).
    const plat::ClipId music = audio.CreateClip(std::vector<std::int16_t>(10, 1000), 44100);
    const plat::ClipId loud = audio.CreateClip(std::vector<std::int16_t>(4, 20000), 44100);
    const plat::ClipId dip = audio.CreateClip(std::vector<std::int16_t>(3, -3000), 44100);
    audio.PlayMusic(music, true, 0.5f);  // 1000 at half volume: 500
    audio.PlayOneShot(loud, 1.0f);
    audio.PlayOneShot(loud, 1.0f);       // 500 + 2 × 20000 clips at 32767
    audio.PlayOneShot(dip, 1.0f);        // … and then takes 3000 off for three frames
    std::vector<std::int16_t> out(24, 123);
    audio.Render(out.data(), out.size());
    const int want[24] = {32767, 32767, 32767, 32767, 500, 500, 500, 500, 500, 500,  // loop ends
                          500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500};
    for (int f = 0; f < 24; ++f) EXPECT_NEAR(out[f], want[f], 1) << "frame " << f;
    EXPECT_TRUE(audio.MusicPlaying());

    // Music played once ends with its clip and frees the channel; the dip shows once.
    audio.PlayMusic(music, false, 1.0f);
    audio.PlayOneShot(dip, 1.0f);
    audio.Render(out.data(), out.size());
    const int once[24] = {-2000, -2000, -2000, 1000, 1000, 1000, 1000, 1000, 1000, 1000};
    for (int f = 0; f < 24; ++f) EXPECT_NEAR(out[f], once[f], 1) << "frame " << f;
    EXPECT_FALSE(audio.MusicPlaying());
}

TEST_F(Audio, RefusesClipsWithoutSamplesOrRate) {
    SdlAudio::Options options;
    options.dummyDriver = true;
    SdlAudio audio(options);
    EXPECT_EQ(audio.CreateClip({}, 44100), 0u);
    EXPECT_EQ(audio.CreateClip(Tone(8000, 0.01), 0), 0u);
    EXPECT_EQ(audio.CreateClip(Tone(8000, 0.01), -8000), 0u);
    EXPECT_EQ(audio.CreateClip(Tone(8000, 0.01), 10000000), 0u);
    EXPECT_EQ(audio.ClipSeconds(0), 0.0);
}

TEST_F(Audio, NoDeviceMeansOneLogLineAndSilentCalls) {
    SdlAudio::Options options;
    options.driver = "no-such-audio-driver";
    ::testing::internal::CaptureStderr();
    auto audio = std::make_unique<SdlAudio>(options);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "audio: no output device, playing silently\n");
    EXPECT_FALSE(audio->Available());
    EXPECT_EQ(audio->DeviceRate(), 0);

    // The game goes on as if it could be heard.
    const plat::ClipId clip = audio->CreateClip(Tone(22050, 0.1), 22050);
    EXPECT_NE(clip, 0u);
    EXPECT_EQ(audio->CreateClip({}, 22050), 0u);
    audio->PlayMusic(clip, true, 1.0f);
    EXPECT_TRUE(audio->MusicPlaying());
    audio->PlayOneShot(clip, 1.0f);
    audio->StopMusic();
    EXPECT_FALSE(audio->MusicPlaying());
    audio.reset();
}

}  // namespace
