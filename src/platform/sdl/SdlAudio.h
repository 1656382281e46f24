#pragma once
// Sound over SDL2_mixer: clips made from PCM in memory, a looping music channel, effects.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Audio.h"

struct Mix_Chunk;

namespace plat::sdl {

/// plat::Audio with SDL2_mixer at 44.1 kHz, 16-bit mono (every clip is mono; SDL spreads the
/// mix to the device's speakers), 16 channels: channel 0 is kept for music
/// (a clip played on a loop, not a streamed file), the other 15 play effects. When no output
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
    };

    /// Starts SDL's audio subsystem and opens the mixer. Needs a live SdlContext. Never fails:
    /// without a device the service is silent.
    explicit SdlAudio(const Options& options);
    SdlAudio() : SdlAudio(Options{}) {}
    /// Stops every channel, frees the clips, closes the device and the audio subsystem.
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool Available() const override { return m_Open; }
    /// Converts the samples to the device's format once. Returns 0 for no samples or a rate
    /// outside 1..384000 Hz.
    ClipId CreateClip(const std::vector<std::int16_t>& samples, int sampleRate) override;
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
    /// Output rate in Hz and channel count of the open device (0 when silent).
    int DeviceRate() const { return m_Rate; }
    int DeviceChannels() const { return m_Channels; }

private:
    struct Clip {
        std::vector<std::uint8_t> data;  // device format, owned here (the chunk points into it)
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* Find(ClipId id) const;

    bool m_Started = false;
    bool m_Open = false;
    int m_Rate = 0;
    std::uint16_t m_Format = 0;
    int m_Channels = 0;
    ClipId m_NextId = 1;
    std::unordered_map<ClipId, std::unique_ptr<Clip>> m_Clips;
    bool m_MusicWanted = false;  // silent mode: what MusicPlaying reports
};

}  // namespace plat::sdl
