#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace plat::sdl {
namespace {

constexpr int kRate = 44100;
// The game's sounds are all mono: mixed in mono, its clips hold half the bytes of stereo ones
// (the tune: 1.9 MB instead of 3.8), and SDL gives each speaker the same samples.
constexpr int kChannels = 1;
constexpr int kMixChannels = 16;
constexpr int kMusicChannel = 0;
constexpr int kEffectGroup = 1;
constexpr int kMaxClipRate = 384000;

// Holds back what audio drivers print on standard error (ALSA and PulseAudio complain loudly
// on a machine with no sound card) for as long as it lives. Only used while opening a device.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        m_Saved = dup(STDERR_FILENO);
        const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_Saved >= 0 && devNull >= 0) dup2(devNull, STDERR_FILENO);
        if (devNull >= 0) close(devNull);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (m_Saved >= 0) {
            dup2(m_Saved, STDERR_FILENO);
            close(m_Saved);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_Saved = -1;
};

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudio::SdlAudio(const Options& options) {
    if (options.dummyDriver) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    } else if (!options.driver.empty()) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, options.driver.c_str(), SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    {
        QuietStderr quiet;
        m_Started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        m_Open = m_Started && Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, 1024, nullptr, 0) == 0;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (m_Open && Mix_QuerySpec(&rate, &format, &channels) == 0) {
        Mix_CloseAudio();
        m_Open = false;
    }
    if (!m_Open) {
        std::fprintf(stderr, "audio: no output device, playing silently\n");
        return;
    }
    m_Rate = rate;
    m_Format = format;
    m_Channels = channels;
    Mix_AllocateChannels(kMixChannels);
    Mix_ReserveChannels(1);  // channel 0: music
    Mix_GroupChannels(kMusicChannel + 1, kMixChannels - 1, kEffectGroup);
}

SdlAudio::~SdlAudio() {
    if (m_Open) {
        Mix_HaltChannel(-1);
        for (auto& clip : m_Clips) {
            if (clip.second->chunk) Mix_FreeChunk(clip.second->chunk);  // the samples stay ours
        }
        Mix_CloseAudio();
    }
    m_Clips.clear();
    if (m_Started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

ClipId SdlAudio::CreateClip(const std::vector<std::int16_t>& samples, int sampleRate) {
    if (samples.empty() || sampleRate < 1 || sampleRate > kMaxClipRate) return 0;
    auto clip = std::make_unique<Clip>();
    if (m_Open) {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, sampleRate, m_Format, static_cast<Uint8>(m_Channels), m_Rate) < 0) {
            return 0;
        }
        const std::size_t bytes = samples.size() * sizeof(std::int16_t);
        if (bytes > static_cast<std::size_t>(SDL_MAX_SINT32) / static_cast<std::size_t>(std::max(1, cvt.len_mult))) {
            return 0;
        }
        clip->data.resize(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(clip->data.data(), samples.data(), bytes);
        cvt.len = static_cast<int>(bytes);
        cvt.buf = clip->data.data();
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return 0;
        clip->data.resize(cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : bytes);
        // The conversion works in a buffer len_mult times the input (floats, more channels):
        // kept, that slack would stay resident beside the clip (7.5 MB for the 3.8 MB tune).
        clip->data.shrink_to_fit();
        clip->chunk = Mix_QuickLoad_RAW(clip->data.data(), static_cast<Uint32>(clip->data.size()));
        if (!clip->chunk) return 0;
    }
    const ClipId id = m_NextId++;
    m_Clips[id] = std::move(clip);
    return id;
}

Mix_Chunk* SdlAudio::Find(ClipId id) const {
    auto it = m_Clips.find(id);
    return it == m_Clips.end() ? nullptr : it->second->chunk;
}

double SdlAudio::ClipSeconds(ClipId clip) const {
    auto it = m_Clips.find(clip);
    if (!m_Open || it == m_Clips.end() || m_Rate <= 0 || m_Channels <= 0) return 0.0;
    const double frameBytes = static_cast<double>(SDL_AUDIO_BITSIZE(m_Format) / 8 * m_Channels);
    return static_cast<double>(it->second->data.size()) / frameBytes / m_Rate;
}

std::size_t SdlAudio::ClipBytes(ClipId clip) const {
    auto it = m_Clips.find(clip);
    return it == m_Clips.end() ? 0 : it->second->data.capacity();
}

void SdlAudio::PlayMusic(ClipId clip, bool loop, float volume) {
    const bool known = m_Clips.count(clip) != 0;
    m_MusicWanted = known;
    if (!m_Open) return;
    Mix_HaltChannel(kMusicChannel);
    Mix_Chunk* chunk = Find(clip);
    if (!chunk) return;
    Mix_Volume(kMusicChannel, MixVolume(volume));
    Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0);
}

void SdlAudio::StopMusic() {
    m_MusicWanted = false;
    if (m_Open) Mix_HaltChannel(kMusicChannel);
}

bool SdlAudio::MusicPlaying() const {
    if (!m_Open) return m_MusicWanted;
    return Mix_Playing(kMusicChannel) != 0;
}

void SdlAudio::PlayOneShot(ClipId clip, float volume) {
    if (!m_Open) return;
    Mix_Chunk* chunk = Find(clip);
    if (!chunk) return;
    const int channel = Mix_GroupAvailable(kEffectGroup);
    if (channel < 0) return;  // all effect channels busy: this sound is dropped
    Mix_Volume(channel, MixVolume(volume));
    Mix_PlayChannel(channel, chunk, 0);
}

}  // namespace plat::sdl
