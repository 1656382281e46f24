#pragma once
// The building blocks of our sounds: enveloped sine partials (with glides), banks of steady or
// decaying partials, filtered noise bursts, and the conversion to 16-bit PCM. Mono, 44.1 kHz,
// float buffers in -1..1 before conversion. Deterministic: the same seed gives the same samples.
#include <cstdint>
#include <vector>

namespace qm {

/// One sine partial, times in seconds from the start of the buffer.
struct Partial {
    double start = 0;     ///< onset
    double freq = 440;    ///< Hz at the onset
    double freqEnd = 0;   ///< Hz reached after `glide` seconds (0: no glide); exponential glide
    double glide = 0;     ///< seconds of the glide
    float amp = 1;        ///< peak amplitude
    double attack = 0.005;  ///< seconds of the smooth rise from 0
    double decay = 1e9;     ///< exponential decay time constant in seconds (huge: none)
    double length = 0.5;    ///< seconds from onset to silence
    double release = 0.02;  ///< seconds of the smooth fall to 0 that ends `length`
};

/// A burst of white noise through a band-pass filter whose centre sweeps exponentially.
struct NoiseBurst {
    double start = 0;
    double length = 0.1;
    double attack = 0.005;   ///< smooth rise
    double release = 0.05;   ///< smooth fall at the end of `length`
    double decay = 1e9;      ///< exponential decay time constant
    float amp = 0.5;
    double freq = 1000;      ///< band centre at the onset, Hz
    double freqEnd = 0;      ///< band centre at the end (0: fixed)
    double q = 1;            ///< resonance (0.5 wide .. 10 narrow)
};

/// One partial of a bank: frequency, amplitude, exponential decay (huge: steady).
struct BankPartial {
    double freq = 440;
    float amp = 1;
    double decay = 1e9;
};

/// Renders into float buffers. Cheap to construct (one small sine table).
class Synth {
public:
    static constexpr int kRate = 44100;

    /// `seed` fixes the noise.
    explicit Synth(std::uint32_t seed = 1);

    /// Adds `p` to `buf` (samples past the end are dropped).
    void Add(std::vector<float>& buf, const Partial& p) const;
    /// Adds a noise burst to `buf` (samples past the end are dropped).
    void AddNoise(std::vector<float>& buf, const NoiseBurst& n);
    /// Adds a bank of partials sharing one envelope: from sample `start` for `length` samples, a
    /// smooth rise over `attack` samples and fall over the last `release` samples. With `wrap`
    /// the buffer is a loop: samples past its end land at its start. The buffer holds `rate` Hz;
    /// partials above 18 kHz or 0.45 × rate are skipped; each is rendered only while it can
    /// still be heard.
    static void AddBank(std::vector<float>& buf, long start, long length, const std::vector<BankPartial>& partials,
                        long attack, long release, bool wrap, int rate = kRate);
    /// A loop rendered at half rate as 16-bit samples at full rate (twice as many): each new
    /// sample between two others is the cubic through four neighbours, wrapping at the ends so
    /// the loop stays seamless; scaled to the given peak (dBFS) like ToPcm.
    static std::vector<std::int16_t> ToPcmUpsampledLoop(const std::vector<float>& half, float peakDbfs);
    /// Adds `src` × `gain` into `dst` from sample `at`; with `wrap` past the end lands at the start.
    static void Mix(std::vector<float>& dst, const std::vector<float>& src, long at, float gain, bool wrap);
    /// The same for `count` samples at `src`.
    static void MixInto(std::vector<float>& dst, const float* src, long count, long at, float gain, bool wrap);
    /// Adds amp · e^(−t/decay) · sin(2π freq t) for `count` samples at `rate` Hz to `out` (decay
    /// in seconds; huge: steady).
    static void AddDampedSine(float* out, long count, double freq, double amp, double decay, int rate = kRate);
    /// Multiplies the first `attack` samples by a smooth rise and those from `length` − `release`
    /// on by a smooth fall to 0 at `length`; `count` (<= length) samples exist.
    static void Envelope(float* buf, long count, long length, long attack, long release);
    /// The same for the `count` samples from sample `first` of the envelope, held at `buf`.
    static void EnvelopeRange(float* buf, long first, long count, long length, long attack, long release);
    /// Smooth fades over the first `fadeIn` and last `fadeOut` samples, so the clip starts and ends at 0.
    static void Seal(std::vector<float>& buf, long fadeIn, long fadeOut);
    /// Scales to the given peak (dBFS, below 0) and rounds to 16-bit samples. A silent buffer
    /// stays silent.
    static std::vector<std::int16_t> ToPcm(const std::vector<float>& buf, float peakDbfs);

    /// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
    static double Midi(double note);
    /// Seconds to samples (rounded).
    static long Samples(double seconds);
    /// Smoothstep 0..1 of x clamped to 0..1.
    static float Smooth(float x);
    /// Uniform white noise in -1..1 from the seeded generator.
    float Noise();

private:
    std::vector<float> m_Table;      // one sine cycle, with a guard entry
    std::uint32_t m_State;
};

}  // namespace qm
