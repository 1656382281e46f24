#pragma once
// The background music: a calm pentatonic loop, synthesised in memory off the main thread.
#include <cstdint>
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
};

}  // namespace qm
