#pragma once
// An audio service for unit tests: silent, and keeps a log of every call in order.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/Audio.h"

namespace plat {

/// Records clips, music and one-shots so a test can check what the game asked to hear.
class RecordingAudio : public Audio {
public:
    /// One call, in the order made. Fields that a kind does not use stay at their defaults.
    struct Call {
        enum class Kind { CreateClip, PlayMusic, StopMusic, OneShot };
        Kind kind = Kind::CreateClip;
        ClipId clip = 0;       ///< the clip made (0 when refused), played, or 0 for StopMusic
        bool loop = false;     ///< PlayMusic only
        float volume = 0;      ///< PlayMusic and OneShot, as passed (not clamped)
        int sampleRate = 0;    ///< CreateClip only, Hz
        std::size_t sampleCount = 0;  ///< CreateClip only
    };

    /// `available` is what Available() reports (a present device by default).
    explicit RecordingAudio(bool available = true) : m_Available(available) {}

    /// What the constructor or SetAvailable() said.
    bool Available() const override { return m_Available; }
    /// Changes what Available() reports.
    void SetAvailable(bool available) { m_Available = available; }
    /// Keeps the samples and returns the next id (1, 2, ...); empty samples or a rate <= 0 give 0.
    ClipId CreateClip(std::vector<std::int16_t> samples, int sampleRate) override;
    /// Records the call; music counts as playing until StopMusic when `clip` is a known clip.
    void PlayMusic(ClipId clip, bool loop, float volume) override;
    /// Records the call and stops the music flag.
    void StopMusic() override;
    /// True between a PlayMusic of a known clip and the next StopMusic (there is no clip end).
    bool MusicPlaying() const override { return m_MusicPlaying; }
    /// Records the call.
    void PlayOneShot(ClipId clip, float volume) override;

    /// Every call so far, oldest first.
    const std::vector<Call>& Calls() const { return m_Calls; }
    /// The calls of one kind, oldest first.
    std::vector<Call> CallsOf(Call::Kind kind) const;
    /// The samples of a clip made here; empty for an unknown id.
    const std::vector<std::int16_t>& Samples(ClipId clip) const;
    /// Forgets the recorded calls (clips stay valid).
    void ClearCalls() { m_Calls.clear(); }

private:
    bool m_Available;
    bool m_MusicPlaying = false;
    ClipId m_NextId = 1;
    std::vector<Call> m_Calls;
    std::map<ClipId, std::vector<std::int16_t>> m_Clips;
};

}  // namespace plat
