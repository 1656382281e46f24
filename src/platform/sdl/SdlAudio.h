#pragma once
// Sound over SDL's own audio device: clips made from PCM in memory, a looping music channel,
// effects, mixed by our code in the device's callback.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/Audio.h"

namespace plat::sdl {

/// plat::Audio on one SDL audio device at 44.1 kHz, 16-bit mono (every clip is mono; SDL spreads
/// the mix to the device's speakers), 16 channels mixed here:
/// channel 0 is kept for music (a clip played on a loop, not a streamed file), the other 15
/// play effects; each channel's samples are scaled by its volume, summed and clipped to 16 bits. When no output
/// device opens it logs one line to stderr (the drivers' own messages are held back), reports
/// Available() false, and every call is a harmless no-op: clips still get ids, and
/// MusicPlaying() follows PlayMusic/StopMusic, so the game behaves the same without sound.
class SdlAudio : public Audio {
public:
    struct Options {
        /// Open SDL's "dummy" driver (a device that plays nothing; headless runs).
        bool dummyDriver = false;
        /// Use this SDL audio driver instead of SDL's choice (empty: SDL's choice).
        std::string driver;
        /// Open the device but leave it paused: nothing is pulled by the device, and Render()
        /// gives the mix on demand (tests).
        bool paused = false;
    };

    /// Starts SDL's audio subsystem and opens an output device. Needs a live SdlContext. Never
    /// fails: without a device the service is silent.
    explicit SdlAudio(const Options& options);
    SdlAudio() : SdlAudio(Options{}) {}
    /// Stops every channel, frees the clips, closes the device and the audio subsystem.
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool Available() const override { return m_Open; }
    /// Converts the samples to the device's format once; samples already in it (the device's
    /// rate: every clip of the game's) become the clip as they are, with no copy. Returns 0 for
    /// no samples or a rate outside 1..384000 Hz.
    ClipId CreateClip(std::vector<std::int16_t> samples, int sampleRate) override;
    /// Unknown clip ids stop the music and play nothing.
    void PlayMusic(ClipId clip, bool loop, float volume) override;
    void StopMusic() override;
    bool MusicPlaying() const override;
    /// Dropped when every effect channel is busy or the clip is unknown.
    void PlayOneShot(ClipId clip, float volume) override;

    /// Length of a clip in seconds as the device will play it (0 for an unknown clip or when
    /// silent).
    double ClipSeconds(ClipId clip) const;
    /// Bytes of memory a clip's samples hold (0 for an unknown clip or when silent). For
    /// benchmarks and tests.
    std::size_t ClipBytes(ClipId clip) const;
    /// Mixes the next `samples` interleaved 16-bit samples of every playing channel into `out`
    /// (overwritten), exactly as the device is fed; channels advance. Silent mode: zeros.
    void Render(std::int16_t* out, std::size_t samples);
    /// Output rate in Hz and channel count of the open device (0 when silent).
    int DeviceRate() const { return m_Rate; }
    int DeviceChannels() const { return m_Channels; }

private:
    struct Clip {
        std::vector<std::int16_t> data;  // device format (interleaved), owned here
    };
    /// One playing sound; only touched with the device locked (or closed).
    struct Channel {
        const Clip* clip = nullptr;  // null: idle
        std::size_t pos = 0;         // next sample of clip->data
        bool loop = false;
        int volume = 128;            // 0..128
    };
    static constexpr int kChannelCount = 16;
    const Clip* Find(ClipId id) const;
    /// Starts `clip` on channel `c` from its beginning (device locked by the caller).
    void Start(int c, const Clip* clip, bool loop, float volume);
    /// The device's callback: fills `out` with `bytes` of mixed sound.
    static void MixInto(void* self, std::uint8_t* out, int bytes);

    bool m_Started = false;
    std::thread m_Closing;  // shuts the unused audio system down (see the constructor)
    bool m_Open = false;
    std::uint32_t m_Device = 0;  // SDL_AudioDeviceID
    int m_Rate = 0;
    std::uint16_t m_Format = 0;
    int m_Channels = 0;
    ClipId m_NextId = 1;
    std::unordered_map<ClipId, std::unique_ptr<Clip>> m_Clips;
    std::array<Channel, kChannelCount> m_Mix{};  // channel 0: music
    bool m_MusicWanted = false;  // silent mode: what MusicPlaying reports
};

}  // namespace plat::sdl
