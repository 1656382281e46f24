#pragma once
// The game's eleven sound effects, synthesised in memory into 16-bit mono PCM.
#include <cstdint>
#include <vector>

#include "audio/SoundName.h"

namespace qm {

class SoundSynth {
public:
    /// Sample rate of every clip made here, Hz.
    static constexpr int kSampleRate = 44100;
    /// The effect `sn` as 16-bit mono samples at kSampleRate: short (under two seconds), starting
    /// and ending at silence, peak below -3 dBFS. The same name always gives the same samples; a
    /// value outside SoundName gives an empty clip.
    static std::vector<std::int16_t> Effect(SoundName sn);
};

}  // namespace qm
