/*
 * Renders sine partials and filtered noise additively into float buffers and converts the result
 * to 16-bit samples. Steady-pitch partials, single or in banks, run on Rotor, which steps a
 * complex number instead of calling sin for each sample; gliding ones read the sine table built by
 * the constructor. Every renderer adds to what the buffer already holds, so layers can be stacked
 * in turn, and scratch buffers have to be cleared before reuse. The noise state is the only member
 * that changes after construction, so the order of AddNoise calls on one Synth affects the
 * samples.
 */
#include "audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {
// The top 12 bits of a 32-bit phase pick one of 4096 table entries; the 20 bits below them
// interpolate towards the next.
constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kMaxPartialHz = 18000;

// The envelope shared by every sound: a smooth rise, a hold, a smooth fall at the end.
inline float Edge(long n, long length, long attack, long release) {
    if (attack > 0 && n < attack) return Synth::Smooth(static_cast<float>(n) / static_cast<float>(attack));
    const long left = length - n;
    if (release > 0 && left < release) return Synth::Smooth(static_cast<float>(left) / static_cast<float>(release));
    return 1.f;
}
}  // namespace

// The extra entry lets interpolation read m_Table[idx + 1] at idx 4095. A zero seed is replaced
// because xorshift never leaves the state 0.
Synth::Synth(std::uint32_t seed) : m_Table(kTableSize + 1), m_State(seed ? seed : 0x9E3779B9u) {
    for (int i = 0; i <= kTableSize; ++i) m_Table[i] = static_cast<float>(std::sin(kTwoPi * i / kTableSize));
}

// The slope is 0 at both ends, so a fade starts and stops without a corner: 0.25 gives 0.156 and
// 0.5 gives 0.5.
float Synth::Smooth(float x) {
    x = std::clamp(x, 0.f, 1.f);
    return x * x * (3.f - 2.f * x);
}

// Twelve notes double the frequency: 81 gives 880 Hz. Fractions of a note work too.
double Synth::Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

long Synth::Samples(double seconds) { return std::lround(seconds * kRate); }

float Synth::Noise() {
    // xorshift32: plenty for noise, and the same on every machine.
    m_State ^= m_State << 13;
    m_State ^= m_State >> 17;
    m_State ^= m_State << 5;
    // Maps the full 32-bit range onto -1..1 by dividing by 2^32 - 1.
    return static_cast<float>(m_State) * (2.f / 4294967295.f) - 1.f;
}

namespace {

// A damped sine y[n] = Im(s · r^n), r = d·e^{iw}, made eight samples at a time from the powers
// r^0..r^7 while the running value s advances by r^8 in double. No sample waits on the one
// before, so the loop runs at the speed of the multiplies; the state carries over between calls.
struct Rotor {
    static constexpr int kBlock = 8;
    float re[kBlock], im[kBlock];
    // c8 and s8 hold r^8; sr and si hold s, which starts as the real number amp, so the first
    // sample is 0.
    double c8 = 1, s8 = 0, sr = 0, si = 0;
    long left = 0;  // samples still to make

    Rotor(double freq, double amp, double decay, int rate, long count) : sr(amp), left(count) {
        const double w = kTwoPi * freq / rate;
        // A huge decay gives exactly 1, so a steady tone loses no level however long it runs.
        const double d = decay < 1e6 ? std::exp(-1.0 / (decay * rate)) : 1.0;
        // Each power is computed directly rather than from the one before, so rounding errors
        // don't build up across the block.
        for (int j = 0; j < kBlock; ++j) {
            const double m = std::pow(d, j);
            re[j] = static_cast<float>(m * std::cos(w * j));
            im[j] = static_cast<float>(m * std::sin(w * j));
        }
        const double m8 = std::pow(d, kBlock);
        c8 = m8 * std::cos(w * kBlock);
        s8 = m8 * std::sin(w * kBlock);
    }
    // Adds the next min(count, left) samples to out.
    void Run(float* out, long count) {
        // Once `left` reaches 0 a call adds nothing, so a caller may go on asking for full chunks.
        count = std::min(count, left);
        long n = 0;
        for (; n + kBlock <= count; n += kBlock) {
            const float a = static_cast<float>(sr), b = static_cast<float>(si);
            float* o = out + n;
            for (int j = 0; j < kBlock; ++j) o[j] += a * im[j] + b * re[j];
            // nr holds the new real part until si has been updated from the old one.
            const double nr = sr * c8 - si * s8;
            si = sr * s8 + si * c8;
            sr = nr;
        }
        // 1 to 7 samples may remain, so re[rest] and im[rest] exist. Advancing by exactly that
        // many lets the next call continue in phase from any offset: 20 samples are two blocks and
        // a rest of 4.
        const int rest = static_cast<int>(count - n);
        if (rest > 0) {
            const float a = static_cast<float>(sr), b = static_cast<float>(si);
            for (int j = 0; j < rest; ++j) out[n + j] += a * im[j] + b * re[j];
            const double nr = sr * re[rest] - si * im[rest];  // s · r^rest
            si = sr * im[rest] + si * re[rest];
            sr = nr;
        }
        left -= count;
    }
};

}  // namespace

// The Rotor lives for this call only, so every call starts again at phase 0 and full amplitude.
void Synth::AddDampedSine(float* out, long count, double freq, double amp, double decay, int rate) {
    if (count <= 0 || freq <= 0 || rate <= 0) return;
    Rotor(freq, amp, decay, rate, count).Run(out, count);
}

void Synth::Envelope(float* buf, long count, long length, long attack, long release) {
    EnvelopeRange(buf, 0, count, length, attack, release);
}

// Positions are counted from the envelope's onset, so a sound processed in pieces gets the same
// gains as in one go. With length 1000, release 100, first 850 and count 100, the fall covers n =
// 900 to 949, held at buf[50] to buf[99]. The range must end by `length`, since x isn't clamped.
void Synth::EnvelopeRange(float* buf, long first, long count, long length, long attack, long release) {
    const long end = first + count;
    if (attack > 0 && first < attack) {
        const float inv = 1.f / static_cast<float>(attack);
        for (long n = first; n < std::min(attack, end); ++n) {
            const float x = static_cast<float>(n) * inv;
            buf[n - first] *= x * x * (3.f - 2.f * x);
        }
    }
    if (release > 0 && end > length - release) {
        const float inv = 1.f / static_cast<float>(release);
        for (long n = std::max(first, length - release); n < end; ++n) {
            const float x = static_cast<float>(length - n) * inv;  // 1 .. 0 across the fall
            buf[n - first] *= x * x * (3.f - 2.f * x);
        }
    }
}

// A partial without a glide takes the Rotor path and returns early; a glide goes through the table
// loop below.
void Synth::Add(std::vector<float>& buf, const Partial& p) const {
    const long start = Samples(p.start);
    const long length = Samples(p.length);
    if (start < 0 || length <= 0 || p.freq <= 0 || p.freq > kMaxPartialHz) return;
    // Past 11.5 time constants (-100 dB) a partial is below the last bit: stop there.
    const long audible = p.decay < 1e6 ? Samples(p.decay * 11.5) : length;
    // Cutting the partial short here leaves `length` alone, so the envelope keeps its timing even
    // when the buffer ends first.
    const long end = std::min<long>({start + length, start + audible, static_cast<long>(buf.size())});
    if (end <= start) return;
    const long attack = Samples(p.attack);
    const long release = Samples(p.release);
    if (p.freqEnd <= 0) {
        // The rise and the fall go through a small buffer for their envelope; the middle goes
        // straight in.
        Rotor r(p.freq, p.amp, p.decay, kRate, end - start);
        const long count = end - start;
        const long rise = std::min(attack, count);
        // Keeps 0 <= rise <= fall <= count. For a 0.5 s partial with 0.0015 s attack, 0.04 s
        // release and 0.22 s decay, count is 22050, rise 66 and fall 20286. If the decay ends the
        // partial before its release, fall equals count and the last stage adds nothing.
        const long fall = std::max(rise, std::min(count, length - release));
        // Serves both the rise and the fall, so it takes the larger of the two sizes.
        std::vector<float> edge(static_cast<std::size_t>(std::max(rise, count - fall)), 0.f);
        r.Run(edge.data(), rise);
        EnvelopeRange(edge.data(), 0, rise, length, attack, release);
        for (long n = 0; n < rise; ++n) buf[start + n] += edge[n];
        // The three runs must stay in time order, because r carries phase and level from one to
        // the next. The gain is 1 throughout this stretch.
        r.Run(buf.data() + start + rise, fall - rise);
        // Run adds to its output, so the samples of the rise have to be cleared first.
        std::fill(edge.begin(), edge.end(), 0.f);
        r.Run(edge.data(), count - fall);
        EnvelopeRange(edge.data(), fall, count - fall, length, attack, release);
        for (long n = fall; n < count; ++n) buf[start + n] += edge[n - fall];
        return;
    }
    // A glide: a sine table read with a phase step that changes every sample.
    const long glide = std::max<long>(1, Samples(p.glide));
    // A constant ratio per sample gives an even glide in pitch. From 330 to 660 Hz in 0.24 s, it
    // is the 10584th root of 2.
    const double glideStep = std::pow(p.freqEnd / p.freq, 1.0 / static_cast<double>(glide));
    const float decayStep = static_cast<float>(std::exp(-1.0 / (p.decay * kRate)));
    // At 441 Hz a step is a hundredth of a cycle, about 42.9 million. Overflow of the 32-bit phase
    // is the wrap to the next cycle.
    double inc = p.freq / kRate * 4294967296.0;  // phase step in 1/2^32 cycles
    std::uint32_t phase = 0;
    float decay = p.amp;
    constexpr float kFrac = 1.f / (1 << (32 - kTableBits));
    for (long i = start; i < end; ++i) {
        const long n = i - start;
        // A phase of 2^30, a quarter cycle, gives index 1024, where the sine is 1.
        const std::uint32_t idx = phase >> (32 - kTableBits);
        const float frac = static_cast<float>(phase & ((1u << (32 - kTableBits)) - 1)) * kFrac;
        const float sine = m_Table[idx] + frac * (m_Table[idx + 1] - m_Table[idx]);
        buf[i] += sine * decay * Edge(n, length, attack, release);
        decay *= decayStep;
        // After `glide` samples the step stays put and the tone holds at freqEnd.
        if (n < glide) inc *= glideStep;
        phase += static_cast<std::uint32_t>(inc);
    }
}

// Takes one Noise() value per rendered sample, so a burst cut off by the buffer's end also changes
// the noise of the next burst.
void Synth::AddNoise(std::vector<float>& buf, const NoiseBurst& b) {
    const long start = Samples(b.start);
    const long length = Samples(b.length);
    if (start < 0 || length <= 0) return;
    const long end = std::min<long>(start + length, static_cast<long>(buf.size()));
    const long attack = Samples(b.attack);
    const long release = Samples(b.release);
    const float decayStep = static_cast<float>(std::exp(-1.0 / (b.decay * kRate)));
    // The sweep spans the whole `length`, so a burst cut short stops before it gets to freqEnd.
    const double sweep = b.freqEnd > 0 ? std::pow(b.freqEnd / b.freq, 1.0 / static_cast<double>(length)) : 1.0;
    const double k = 1.0 / std::max(0.1, b.q);
    double fc = b.freq;
    double a1 = 0, a2 = 0, a3 = 0;
    double ic1 = 0, ic2 = 0;
    float decay = b.amp;
    for (long i = start; i < end; ++i) {
        const long n = i - start;
        if (n % 16 == 0) {  // the band moves slowly: new coefficients every 16 samples
            // The cap of 19845 Hz keeps tan away from half the sample rate, where it grows without
            // bound. The first pass has n = 0, so the coefficients are set before use.
            const double g = std::tan(3.141592653589793 * std::min(fc, 0.45 * kRate) / kRate);
            a1 = 1.0 / (1.0 + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        // One step of a state-variable filter: v1 is the band-pass output and v2 the low-pass.
        // Both need the old ic1 and ic2, so the states are updated last.
        const double x = Noise();
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        // Multiplying by k, the inverse of q, brings the gain at the band's centre to 1, so a
        // narrow band isn't boosted there.
        buf[i] += static_cast<float>(k * v1) * decay * Edge(n, length, attack, release);
        decay *= decayStep;
        fc *= sweep;
    }
}

void Synth::AddBank(std::vector<float>& buf, long start, long length, const std::vector<BankPartial>& partials,
                    long attack, long release, bool wrap, int rate) {
    if (buf.empty() || length <= 0 || rate <= 0) return;
    // At a rate of 22050 Hz the limit is 9922.5 Hz; from 40000 Hz up, 18 kHz decides.
    const double limit = std::min(kMaxPartialHz, 0.45 * rate);
    std::vector<Rotor> rotors;
    for (const BankPartial& p : partials) {
        if (p.freq <= 0 || p.freq > limit || p.amp == 0) continue;
        const long audible = p.decay < 1e6 ? std::min(length, std::lround(p.decay * 11.5 * rate)) : length;
        rotors.emplace_back(p.freq, p.amp, p.decay, rate, audible);
    }
    if (rotors.empty()) return;
    // A chunk at a time, small enough to stay in the first-level cache while every partial adds
    // to it; then the envelope, and into the buffer.
    constexpr long kChunk = 2048;
    std::vector<float> chunk(kChunk);
    // Each Rotor keeps its state between chunks, so no seam arises at a chunk's edge.
    for (long first = 0; first < length; first += kChunk) {
        const long count = std::min(kChunk, length - first);
        std::fill(chunk.begin(), chunk.begin() + count, 0.f);
        for (Rotor& r : rotors)
            if (r.left > 0) r.Run(chunk.data(), count);
        // All partials share the envelope, so it's applied once to their sum rather than to each
        // one.
        EnvelopeRange(chunk.data(), first, count, length, attack, release);
        MixInto(buf, chunk.data(), count, start + first, 1.f, wrap);
    }
}

void Synth::Mix(std::vector<float>& dst, const std::vector<float>& src, long at, float gain, bool wrap) {
    MixInto(dst, src.data(), static_cast<long>(src.size()), at, gain, wrap);
}

void Synth::MixInto(std::vector<float>& dst, const float* src, long count, long at, float gain, bool wrap) {
    const long size = static_cast<long>(dst.size());
    if (size == 0) return;
    long n = 0;  // next sample of src
    long i = at;
    if (wrap) {
        // The remainder keeps the sign of `at`, hence the correction: -3 in a buffer of 10 becomes
        // 7.
        i %= size;
        if (i < 0) i += size;
    } else if (i < 0) {
        // Without wrapping, the part of src that lies before the buffer is skipped: with at = -3,
        // src[3] lands on dst[0].
        n = -i;
        i = 0;
    }
    // Contiguous runs, so each is one plain loop.
    while (n < count) {
        if (i >= size) {
            if (!wrap) break;
            i = 0;
        }
        // Ends at whichever comes first, the buffer's end or the source's. Looping 15 samples into
        // a buffer of 10 from position 7 takes runs of 3, 10 and 2.
        const long run = std::min(size - i, count - n);
        float* d = dst.data() + i;
        const float* s = src + n;
        for (long k = 0; k < run; ++k) d[k] += s[k] * gain;
        n += run;
        i += run;
    }
}

std::vector<std::int16_t> Synth::ToPcmUpsampledLoop(const std::vector<float>& half, float peakDbfs) {
    const std::size_t n = half.size();
    std::vector<std::int16_t> out(2 * n, 0);
    if (n < 4) return out;
    // Between two samples: the cubic through four neighbours, taken at the middle.
    auto mid = [&](std::size_t i) {
        // Adding n before subtracting 1 keeps the unsigned index from going below 0 at i = 0.
        const float a = half[(i + n - 1) % n], b = half[i], c = half[(i + 1) % n], d = half[(i + 2) % n];
        return (9.f * (b + c) - (a + d)) * (1.f / 16.f);
    };
    auto midInside = [&](std::size_t i) {  // 1 <= i < n - 2: no wrapping
        return (9.f * (half[i] + half[i + 1]) - (half[i - 1] + half[i + 2])) * (1.f / 16.f);
    };
    // Midpoints count towards the peak because the cubic can overshoot its neighbours: 0, 1, 1, 0
    // gives 1.125. Only the midpoints after samples 0, n - 2 and n - 1 need the wrapping form.
    float peak = std::max({std::fabs(mid(0)), std::fabs(mid(n - 2)), std::fabs(mid(n - 1))});
    for (std::size_t i = 0; i < n; ++i) peak = std::max(peak, std::fabs(half[i]));
    for (std::size_t i = 1; i + 2 < n; ++i) peak = std::max(peak, std::fabs(midInside(i)));
    if (peak <= 0) return out;
    const float scale = std::pow(10.f, std::min(peakDbfs, 0.f) / 20.f) * 32767.f / peak;
    auto pcm = [scale](float v) {
        const int s = static_cast<int>(v * scale + 32768.5f) - 32768;  // round to nearest
        return static_cast<std::int16_t>(std::clamp(s, -32767, 32767));
    };
    // Original samples go to even places and midpoints to odd ones; the last odd place bridges the
    // loop's end and start.
    for (std::size_t i = 0; i < n; ++i) out[2 * i] = pcm(half[i]);
    out[1] = pcm(mid(0));
    for (std::size_t i = 1; i + 2 < n; ++i) out[2 * i + 1] = pcm(midInside(i));
    out[2 * (n - 2) + 1] = pcm(mid(n - 2));
    out[2 * (n - 1) + 1] = pcm(mid(n - 1));
    return out;
}

// Both loops count inwards from their own end, so the outermost samples become exactly 0. On a
// buffer shorter than the two fades together, the overlap gets both gains.
void Synth::Seal(std::vector<float>& buf, long fadeIn, long fadeOut) {
    const long size = static_cast<long>(buf.size());
    for (long n = 0; n < std::min(fadeIn, size); ++n) buf[n] *= Smooth(static_cast<float>(n) / fadeIn);
    for (long n = 0; n < std::min(fadeOut, size); ++n) buf[size - 1 - n] *= Smooth(static_cast<float>(n) / fadeOut);
}

std::vector<std::int16_t> Synth::ToPcm(const std::vector<float>& buf, float peakDbfs) {
    std::vector<std::int16_t> out(buf.size(), 0);
    float peak = 0;
    for (float v : buf) peak = std::max(peak, std::fabs(v));
    // An all-zero buffer returns here, before the division by peak.
    if (peak <= 0) return out;
    // The level depends only on peakDbfs, not on how loud the buffer was: at -6 dBFS the largest
    // sample becomes about 16422. Values above 0 dBFS count as 0.
    const float scale = std::pow(10.f, std::min(peakDbfs, 0.f) / 20.f) * 32767.f / peak;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        // Rounds to nearest: the offset keeps the value positive, so truncation is floor.
        const int v = static_cast<int>(buf[i] * scale + 32768.5f) - 32768;
        out[i] = static_cast<std::int16_t>(std::clamp(v, -32767, 32767));
    }
    return out;
}

}  // namespace qm
