#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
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
constexpr int kMusicChannel = 0;
constexpr int kMaxClipRate = 384000;
constexpr int kFullVolume = 128;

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
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * kFullVolume));
}

// Holds the device's callback off for as long as it lives (nothing when no device is open).
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : m_Device(device) {
        if (m_Device) SDL_LockAudioDevice(m_Device);
    }
    ~DeviceLock() {
        if (m_Device) SDL_UnlockAudioDevice(m_Device);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID m_Device;
};

}  // namespace

SdlAudio::SdlAudio(const Options& options) {
    if (options.dummyDriver) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    } else if (!options.driver.empty()) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, options.driver.c_str(), SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = 1024;
    want.callback = &SdlAudio::MixInto;
    want.userdata = this;
    {
        QuietStderr quiet;
        m_Started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        // No changes allowed: SDL converts to whatever the hardware takes, so we always mix
        // 16-bit mono at 44.1 kHz.
        if (m_Started) m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    }
    m_Open = m_Device != 0;
    if (!m_Open) {
        std::fprintf(stderr, "audio: no output device, playing silently\n");
        // Nothing will be played: the audio system goes too, and with it the driver's thread that
        // would look for new devices every few seconds for as long as the game runs. Its end
        // waits for that thread's next tick (a tenth of a second), so it ends away from the
        // start; nothing else here starts or ends SDL's systems meanwhile, and the destructor
        // waits for it.
        if (m_Started) m_Closing = std::thread([] { SDL_QuitSubSystem(SDL_INIT_AUDIO); });
        m_Started = false;
        return;
    }
    m_Rate = kRate;
    m_Format = AUDIO_S16SYS;
    m_Channels = kChannels;
    if (!options.paused) SDL_PauseAudioDevice(m_Device, 0);
}

SdlAudio::~SdlAudio() {
    if (m_Closing.joinable()) m_Closing.join();
    if (m_Device) SDL_CloseAudioDevice(m_Device);  // the callback has stopped when this returns
    m_Clips.clear();
    if (m_Started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::MixInto(void* self, std::uint8_t* out, int bytes) {
    auto& audio = *static_cast<SdlAudio*>(self);
    const std::size_t n = bytes > 0 ? static_cast<std::size_t>(bytes) / sizeof(std::int16_t) : 0;
    thread_local std::vector<std::int32_t> sum;
    sum.assign(n, 0);
    for (Channel& ch : audio.m_Mix) {
        std::size_t i = 0;
        while (ch.clip && i < n) {
            const std::vector<std::int16_t>& data = ch.clip->data;
            const std::size_t take = std::min(n - i, data.size() - ch.pos);
            const std::int16_t* src = data.data() + ch.pos;
            for (std::size_t k = 0; k < take; ++k) sum[i + k] += src[k] * ch.volume / kFullVolume;
            i += take;
            ch.pos += take;
            if (ch.pos >= data.size()) {
                ch.pos = 0;
                if (!ch.loop) ch.clip = nullptr;  // played out: the channel is free
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::int16_t v = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum[i], -32768, 32767));
        std::memcpy(out + i * sizeof(std::int16_t), &v, sizeof v);
    }
}

void SdlAudio::Render(std::int16_t* out, std::size_t samples) {
    if (!m_Open) {
        std::fill(out, out + samples, std::int16_t{0});
        return;
    }
    DeviceLock lock(m_Device);
    MixInto(this, reinterpret_cast<std::uint8_t*>(out), static_cast<int>(samples * sizeof(std::int16_t)));
}

void SdlAudio::Start(int c, const Clip* clip, bool loop, float volume) {
    Channel& ch = m_Mix[static_cast<std::size_t>(c)];
    ch.clip = clip && !clip->data.empty() ? clip : nullptr;
    ch.pos = 0;
    ch.loop = loop;
    ch.volume = MixVolume(volume);
}

ClipId SdlAudio::CreateClip(std::vector<std::int16_t> samples, int sampleRate) {
    if (samples.empty() || sampleRate < 1 || sampleRate > kMaxClipRate) return 0;
    auto clip = std::make_unique<Clip>();
    if (m_Open) {
        SDL_AudioCVT cvt;
        const int plan = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, sampleRate, m_Format, static_cast<Uint8>(m_Channels), m_Rate);
        if (plan < 0) return 0;
        if (plan == 0) {
            // Mono 16-bit at the device's rate is what the device plays: kept as it is (copying
            // the tune into a fresh buffer cost a few milliseconds of the frame it arrived in).
            clip->data = std::move(samples);
            const ClipId id = m_NextId++;
            m_Clips[id] = std::move(clip);
            return id;
        }
        const std::size_t bytes = samples.size() * sizeof(std::int16_t);
        if (bytes > static_cast<std::size_t>(SDL_MAX_SINT32) / static_cast<std::size_t>(std::max(1, cvt.len_mult))) {
            return 0;
        }
        // Room for the conversion's working space, rounded up to whole samples.
        clip->data.resize((bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)) + 1) / sizeof(std::int16_t));
        std::memcpy(clip->data.data(), samples.data(), bytes);
        cvt.len = static_cast<int>(bytes);
        cvt.buf = reinterpret_cast<Uint8*>(clip->data.data());
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return 0;
        const std::size_t made = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : bytes;
        // Whole frames only (one sample per output channel).
        const std::size_t frame = static_cast<std::size_t>(m_Channels);
        clip->data.resize(made / sizeof(std::int16_t) / frame * frame);
        if (clip->data.empty()) return 0;
        // The conversion works in a buffer len_mult times the input (floats, more channels):
        // kept, that slack would stay resident beside the clip (7.5 MB for the 3.8 MB tune).
        clip->data.shrink_to_fit();
    }
    const ClipId id = m_NextId++;
    m_Clips[id] = std::move(clip);
    return id;
}

const SdlAudio::Clip* SdlAudio::Find(ClipId id) const {
    auto it = m_Clips.find(id);
    return it == m_Clips.end() ? nullptr : it->second.get();
}

double SdlAudio::ClipSeconds(ClipId clip) const {
    const Clip* c = Find(clip);
    if (!m_Open || !c || m_Rate <= 0 || m_Channels <= 0) return 0.0;
    return static_cast<double>(c->data.size()) / m_Channels / m_Rate;
}

std::size_t SdlAudio::ClipBytes(ClipId clip) const {
    const Clip* c = Find(clip);
    return c ? c->data.capacity() * sizeof(std::int16_t) : 0;
}

void SdlAudio::PlayMusic(ClipId clip, bool loop, float volume) {
    const bool known = m_Clips.count(clip) != 0;
    m_MusicWanted = known;
    if (!m_Open) return;
    DeviceLock lock(m_Device);
    Start(kMusicChannel, Find(clip), loop, volume);  // an unknown clip leaves the channel idle
}

void SdlAudio::StopMusic() {
    m_MusicWanted = false;
    if (!m_Open) return;
    DeviceLock lock(m_Device);
    m_Mix[kMusicChannel].clip = nullptr;
}

bool SdlAudio::MusicPlaying() const {
    if (!m_Open) return m_MusicWanted;
    DeviceLock lock(m_Device);
    return m_Mix[kMusicChannel].clip != nullptr;
}

void SdlAudio::PlayOneShot(ClipId clip, float volume) {
    if (!m_Open) return;
    const Clip* c = Find(clip);
    if (!c) return;
    DeviceLock lock(m_Device);
    for (int ch = kMusicChannel + 1; ch < kChannelCount; ++ch) {
        if (!m_Mix[static_cast<std::size_t>(ch)].clip) {
            Start(ch, c, false, volume);
            return;
        }
    }
    // every effect channel busy: this sound is dropped
}

}  // namespace plat::sdl
