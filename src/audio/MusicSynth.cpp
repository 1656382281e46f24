#include "audio/MusicSynth.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "audio/Synth.h"

namespace qm {

namespace {

using Buffer = std::vector<float>;

// Everything is rendered at half rate (the highest partial is near 5 kHz) and brought to full
// rate at the end, which halves the work of start-up.
constexpr int kRate = MusicSynth::kSampleRate / 2;
constexpr long kLoop = MusicSynth::kLoopSamples / 2;
constexpr long kStep = MusicSynth::kBeatSamples / 4;  // an eighth note
constexpr long kBar = MusicSynth::kBeatSamples * 2;

long Samples(double seconds) { return std::lround(seconds * kRate); }

struct Chord {
    int pad[4];   // MIDI notes of the pad
    int bass;     // MIDI root, low
    int arp[2];   // soft off-beat plucks
};

// D – Bm – G – A(sus2), two bars each.
constexpr Chord kChords[4] = {
    {{50, 57, 64, 66}, 38, {57, 62}},
    {{47, 54, 57, 62}, 35, {54, 59}},
    {{43, 50, 59, 66}, 31, {55, 59}},
    {{45, 52, 59, 64}, 33, {52, 57}},
};

struct Note {
    int step;  // eighth note of the loop, 0..63
    int midi;
    float velocity;
};

// The tune, in D major pentatonic (D E F# A B), a phrase over each chord.
constexpr Note kMelody[] = {
    {0, 69, .9f},  {3, 74, .7f},  {4, 76, .8f},  {6, 78, .7f},  {8, 76, .8f},  {10, 74, .7f}, {13, 69, .6f},
    {16, 71, .9f}, {19, 74, .7f}, {20, 78, .8f}, {22, 76, .7f}, {24, 74, .8f}, {28, 71, .6f}, {30, 69, .5f},
    {32, 71, .9f}, {34, 74, .7f}, {35, 76, .7f}, {38, 74, .6f}, {40, 71, .8f}, {44, 69, .6f}, {46, 66, .5f},
    {48, 76, .9f}, {51, 81, .7f}, {52, 78, .8f}, {54, 76, .7f}, {56, 71, .8f}, {58, 69, .6f}, {60, 64, .6f},
};

// One plucked note (a soft tine): rendered once per pitch and mixed wherever it is played.
const Buffer& Pluck(std::map<int, Buffer>& cache, int midi) {
    auto it = cache.find(midi);
    if (it != cache.end()) return it->second;
    const double f = Synth::Midi(midi);
    Buffer b(static_cast<std::size_t>(Samples(1.7)), 0.f);
    Synth::AddBank(b, 0, static_cast<long>(b.size()),
                   {{f, 1.f, 0.6}, {2 * f, 0.28f, 0.22}, {3 * f, 0.09f, 0.12}, {5.93 * f, 0.035f, 0.05}},
                   Samples(0.004), Samples(0.5), false, kRate);
    return cache.emplace(midi, std::move(b)).first->second;
}

// A feedback echo on a loop: y[n] = x[n] + fb · (y[n − delay] + y[n − delay − 1]) / 2, indices
// wrapping; the two-tap average darkens each repeat. The echoes that reach across the seam come
// from a warm-up over the last eight delays of the loop (what that leaves out is fb^8 small);
// then one pass in place, in runs shorter than the delay, so no sample of a run waits on another.
void LoopEcho(Buffer& buf, long delay, float feedback) {
    const long size = static_cast<long>(buf.size());
    if (delay <= 0 || 8 * delay + 1 >= size) return;
    const float g = feedback * 0.5f;
    const long warm = 8 * delay;
    Buffer tail(buf.end() - warm, buf.end());  // y of the loop's last `warm` samples, first pass
    for (long k = delay + 1; k < warm; ++k) tail[k] += g * (tail[k - delay - 1] + tail[k - delay]);
    // y before the start of the loop is read from the warm-up's end.
    auto before = [&](long n) { return tail[static_cast<std::size_t>(warm + n)]; };  // n < 0
    float* y = buf.data();
    for (long n = 0; n <= delay; ++n) {
        const float a = n - delay - 1 < 0 ? before(n - delay - 1) : y[n - delay - 1];
        const float b = n - delay < 0 ? before(n - delay) : y[n - delay];
        y[n] += g * (a + b);
    }
    for (long n = delay + 1; n < size;) {
        const long run = std::min(delay, size - n);
        for (long k = n; k < n + run; ++k) y[k] += g * (y[k - delay - 1] + y[k - delay]);
        n += run;
    }
}

}  // namespace

// The loop's parts, made in this order, one a Step(): the four chords' pads and bass, the
// melody, the off-beat plucks, their echo, the mix, and the mix brought to full rate.
constexpr int kChordSteps = 4;

MusicSynth::Steps::Steps() = default;

bool MusicSynth::Steps::Step() {
    if (Done()) return true;
    if (m_Next == 0) {  // the loop's buffers with its first part, off the path to the first frame
        m_Pads.assign(static_cast<std::size_t>(kLoop), 0.f);
        m_Plucks.assign(static_cast<std::size_t>(kLoop), 0.f);
    }
    Buffer& pads = m_Pads;
    Buffer& plucks = m_Plucks;
    if (m_Next < kChordSteps) {
        const int c = m_Next;
        const Chord& chord = kChords[c];
        const long start = c * 2 * kBar;
        // The pad swells in over 1.5 s and hands over to the next chord across 2.2 s.
        std::vector<BankPartial> bank;
        for (int m : chord.pad) {
            const double f = Synth::Midi(m);
            bank.push_back({f * 0.9983, 0.05f, 9.0});
            bank.push_back({f * 1.0017, 0.05f, 9.0});
            bank.push_back({2 * f, 0.012f, 6.0});
            if (f < 300) bank.push_back({3 * f, 0.004f, 4.0});
        }
        Synth::AddBank(pads, start, 2 * kBar + Samples(1.8), bank, Samples(1.5), Samples(2.2), true, kRate);
        // A round low note at the head of each bar.
        for (int bar = 0; bar < 2; ++bar) {
            const double f = Synth::Midi(chord.bass);
            Synth::AddBank(pads, start + bar * kBar, kBar + Samples(0.3),
                           {{f, 0.16f, 1.4}, {2 * f, 0.07f, 0.7}, {3 * f, 0.015f, 0.3}}, Samples(0.03),
                           Samples(0.5), true, kRate);
        }
    } else if (m_Next == kChordSteps) {
        for (const Note& n : kMelody) Synth::Mix(plucks, Pluck(m_Plucked, n.midi), n.step * kStep, 0.16f * n.velocity, true);
    } else if (m_Next == kChordSteps + 1) {
        for (int bar = 0; bar < 8; ++bar) {
            const Chord& chord = kChords[bar / 2];
            Synth::Mix(plucks, Pluck(m_Plucked, chord.arp[bar % 2]), bar * kBar + 1 * kStep, 0.07f, true);
            Synth::Mix(plucks, Pluck(m_Plucked, chord.arp[(bar + 1) % 2]), bar * kBar + 5 * kStep, 0.06f, true);
        }
        m_Plucked.clear();
    } else if (m_Next == kChordSteps + 2) {
        LoopEcho(plucks, 3 * kStep, 0.32f);  // a dotted-quarter echo, darker each time
    } else if (m_Next == kChordSteps + 3) {
        for (std::size_t i = 0; i < pads.size(); ++i) pads[i] += plucks[i];
        Buffer().swap(m_Plucks);
    } else {
        m_Out = Synth::ToPcmUpsampledLoop(pads, -8.f);
        Buffer().swap(m_Pads);
    }
    ++m_Next;
    return Done();
}

bool MusicSynth::Steps::Done() const { return m_Next >= kCount; }

std::vector<std::int16_t> MusicSynth::Steps::Take() {
    if (!Done()) return {};
    return std::move(m_Out);
}

std::vector<std::int16_t> MusicSynth::Loop() {
    Steps steps;
    while (!steps.Step()) {
    }
    return steps.Take();
}

}  // namespace qm
