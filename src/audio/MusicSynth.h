#pragma once
// The background music: a calm pentatonic loop, synthesised in memory off the main thread.
#include <cstdint>
#include <map>
#include <vector>

namespace qm {

class MusicSynth {
public:
    static constexpr int kSampleRate = 44100;
    /// 90 beats a minute, eight bars of four beats.
    static constexpr long kBeatSamples = 29400;
    static constexpr long kLoopSamples = kBeatSamples * 32;
    /// The loop as 16-bit mono samples at kSampleRate, kLoopSamples long (21.3 s): soft pads on
    /// D – Bm – G – A, a low pulse, and a plucked pentatonic melody with an echo. Every tail wraps
    /// to the start, so playing it on a loop has no seam. Peak below -6 dBFS. Deterministic.
    static std::vector<std::int16_t> Loop();

    /// The same loop made a part at a time, so that a build without threads can spread the work
    /// over frames: each Step() makes one part (a chord's pads and bass, the melody, the plucks,
    /// their echo, the mix, its last pass to full rate), a few milliseconds each. Take() gives the samples Loop() gives once Step() has
    /// said done, and nothing before.
    class Steps {
    public:
        /// The number of Step() calls that make the whole loop.
        static constexpr int kCount = 9;
        Steps();
        /// Makes the next part; true once the loop is whole (and on every later call).
        bool Step();
        /// True once every part is made.
        bool Done() const;
        /// The loop's samples, once: after the last part; empty before it and after a Take().
        std::vector<std::int16_t> Take();

    private:
        int m_Next = 0;
        std::vector<float> m_Pads, m_Plucks;  // at half rate, until the mix
        std::map<int, std::vector<float>> m_Plucked;  // one plucked note a pitch
        std::vector<std::int16_t> m_Out;
    };
};

}  // namespace qm
