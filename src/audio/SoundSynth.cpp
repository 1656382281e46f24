/*
 * Builds each sound effect as a float buffer and returns it as 16-bit samples. Effect picks a
 * recipe by name; the recipe sizes its buffer with Make and layers tones and noise into it through
 * Strike, Horn, Synth::Add and Synth::AddNoise. Seal then fades both ends and ToPcm scales the
 * result to the level from PeakDb. Because that last step normalises, amplitudes inside a recipe
 * only set the balance between its layers and may add up past 1. The Synth is made anew for each
 * call, so a clip doesn't depend on what was rendered before it.
 */
#include "audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

#include "audio/Synth.h"

namespace qm {

namespace {

using Buffer = std::vector<float>;

// The size chosen here fixes the clip's length: Synth drops whatever is placed past the end, so
// each recipe leaves a little room after its last layer.
Buffer Make(double seconds) { return Buffer(static_cast<std::size_t>(Synth::Samples(seconds)), 0.f); }

// A struck bar or bell: a few partials at `ratios` of the fundamental, the higher ones quieter
// and shorter.
struct Timbre {
    // Multiples of the fundamental. A 0 marks an unused slot, which Strike skips before it reads
    // that slot's amplitude or decay.
    double ratios[4];
    float amps[4];
    double decays[4];  // seconds
    double attack;
};

constexpr Timbre kGlock{{1.0, 2.76, 5.40, 0}, {1.f, 0.22f, 0.07f, 0}, {0.22, 0.08, 0.04, 0}, 0.0015};
constexpr Timbre kChime{{1.0, 2.0, 3.0, 4.16}, {1.f, 0.32f, 0.12f, 0.05f}, {0.30, 0.14, 0.08, 0.05}, 0.002};
constexpr Timbre kMarimba{{1.0, 4.0, 10.0, 0}, {1.f, 0.18f, 0.03f, 0}, {0.30, 0.07, 0.02, 0}, 0.003};
constexpr Timbre kPing{{1.0, 3.0, 0, 0}, {1.f, 0.06f, 0, 0}, {0.32, 0.06, 0, 0}, 0.002};
constexpr Timbre kKeys{{1.0, 2.0, 3.0, 1.003}, {1.f, 0.25f, 0.07f, 0.5f}, {0.9, 0.3, 0.15, 0.8}, 0.008};

// The partials share onset, attack and length and differ in pitch, level and decay. `amp` is the
// level of the fundamental, since each timbre's first amplitude is 1.
void Strike(const Synth& s, Buffer& b, double at, double midi, float amp, const Timbre& t, double length) {
    const double f = Synth::Midi(midi);
    for (int i = 0; i < 4; ++i) {
        if (t.ratios[i] <= 0) continue;
        Partial p;
        p.start = at;
        p.freq = f * t.ratios[i];
        p.amp = amp * t.amps[i];
        p.attack = t.attack;
        p.decay = t.decays[i];
        p.length = length;
        p.release = 0.04;
        s.Add(b, p);
    }
}

// A soft brass-like tone: harmonics falling off as 1/n^1.4, a slow swell and a long fall.
void Horn(const Synth& s, Buffer& b, double at, double midi, float amp, double length, double attack = 0.03) {
    const double f = Synth::Midi(midi);
    for (int n = 1; n <= 6; ++n) {
        Partial p;
        p.start = at;
        p.freq = f * n;
        p.amp = amp / std::pow(static_cast<float>(n), 1.4f);
        // With the default 0.03 s, the first harmonic rises in 0.0375 s and the sixth in 0.075 s.
        p.attack = attack * (1.0 + 0.25 * n);  // upper harmonics bloom a little later
        // The fundamental's time constant is 1.9 s and the sixth harmonic's about 0.57 s, so a
        // held note darkens.
        p.decay = 1.6 / n + 0.3;
        p.length = length;
        // Half the length at most, so the fall can't swallow a short note: 0.16 s gets 0.08 s,
        // while 1.2 s gets the full 0.35 s.
        p.release = std::min(0.35, length * 0.5);
        s.Add(b, p);
    }
}

Buffer ButtonClick(Synth& s) {
    Buffer b = Make(0.09);
    // Partial is filled by position: start, freq, freqEnd, glide, amp, attack, decay, length,
    // release. This tone drops from 1900 to 1250 Hz in 25 ms and is over after 80 ms.
    s.Add(b, {0, 1900, 1250, 0.025, 0.6f, 0.0015, 0.018, 0.08, 0.02});
    s.Add(b, {0, 3800, 2500, 0.02, 0.12f, 0.001, 0.008, 0.04, 0.015});
    NoiseBurst click;
    click.length = 0.008;
    click.attack = 0.0008;
    click.release = 0.006;
    click.amp = 0.5f;
    click.freq = 4200;
    click.q = 1.2;
    s.AddNoise(b, click);
    return b;
}

Buffer StarCollect(Synth& s) {
    Buffer b = Make(0.55);
    const double notes[3] = {88, 93, 100};  // E6 A6 E7
    // Later notes get a shorter length, so all three end together at 0.5 s: the last starts at
    // 0.07 s and lasts 0.43 s.
    for (int i = 0; i < 3; ++i) Strike(s, b, 0.035 * i, notes[i], 0.5f - 0.08f * i, kGlock, 0.5 - 0.035 * i);
    // A few tiny glints above the notes.
    const double glints[5] = {4200, 5300, 6100, 4700, 6900};
    for (int i = 0; i < 5; ++i) s.Add(b, {0.05 + 0.045 * i, glints[i], 0, 0, 0.07f, 0.001, 0.03, 0.12, 0.03});
    return b;
}

Buffer Place(Synth& s) {
    Buffer b = Make(0.24);
    // Pitched where a phone's speaker still carries it: a falling body, the wood's ring above it.
    s.Add(b, {0, 310, 175, 0.035, 1.f, 0.002, 0.045, 0.22, 0.04});
    s.Add(b, {0, 860, 780, 0.03, 0.45f, 0.001, 0.022, 0.12, 0.03});
    s.Add(b, {0, 1900, 0, 0, 0.12f, 0.001, 0.01, 0.06, 0.02});
    NoiseBurst knock;
    knock.length = 0.016;
    knock.attack = 0.001;
    knock.release = 0.012;
    knock.amp = 0.6f;
    knock.freq = 2500;
    knock.freqEnd = 1200;
    knock.q = 0.8;
    s.AddNoise(b, knock);
    return b;
}

Buffer TileBreak(Synth& s) {
    Buffer b = Make(1.1);
    // A bright crack, then chimes tumbling down the scale.
    NoiseBurst crack;
    crack.length = 0.12;
    crack.attack = 0.002;
    crack.release = 0.08;
    crack.decay = 0.035;
    crack.amp = 0.9f;
    crack.freq = 5200;
    crack.freqEnd = 2600;
    crack.q = 0.9;
    s.AddNoise(b, crack);
    const double notes[6] = {96, 93, 91, 88, 86, 84};  // C7 A6 G6 E6 D6 C6
    // Onset and length add up to 1.01 s for every note, inside the 1.1 s buffer.
    for (int i = 0; i < 6; ++i) Strike(s, b, 0.01 + 0.05 * i, notes[i], 0.42f, kChime, 1.0 - 0.05 * i);
    return b;
}

Buffer GetRotate(Synth& s) {
    Buffer b = Make(0.95);
    const double notes[4] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) Strike(s, b, 0.085 * i, notes[i], i == 3 ? 0.6f : 0.5f, kMarimba, 0.9 - 0.085 * i);
    // 0.255 s is 3 × 0.085, the onset of the last note; change the two together.
    Strike(s, b, 0.255, 96, 0.12f, kGlock, 0.6);  // a glint on the last note
    return b;
}

Buffer Rotate(Synth& s) {
    Buffer b = Make(0.3);
    NoiseBurst swoosh;
    // Rise and fall fill the whole length, 0.13 + 0.15 = 0.28 s, so the noise swells and fades
    // without a hold.
    swoosh.length = 0.28;
    swoosh.attack = 0.13;
    swoosh.release = 0.15;
    swoosh.amp = 1.f;
    swoosh.freq = 500;
    swoosh.freqEnd = 2400;
    swoosh.q = 2.5;
    s.AddNoise(b, swoosh);
    s.Add(b, {0.02, 330, 660, 0.24, 0.05f, 0.1, 1e9, 0.26, 0.12});
    return b;
}

Buffer UseRotate(Synth& s) {
    Buffer b = Make(0.85);
    NoiseBurst whoosh;
    whoosh.length = 0.34;
    // The swell peaks at 0.2 s, just before the ping enters at 0.22 s.
    whoosh.attack = 0.2;
    whoosh.release = 0.14;
    whoosh.amp = 1.f;
    whoosh.freq = 220;
    whoosh.freqEnd = 1800;
    whoosh.q = 1.8;
    s.AddNoise(b, whoosh);
    // The ping: a nearly pure tone that rings on.
    Strike(s, b, 0.22, 86, 0.6f, kPing, 0.6);  // D6
    return b;
}

Buffer Lose(Synth& s) {
    Buffer b = Make(1.85);
    const double notes[4] = {67, 64, 62, 60};  // G4 E4 D4 C4
    const double at[4] = {0, 0.3, 0.6, 0.95};
    // At 0.7 s each note rings on under the next; the last one ends at 1.83 s, just inside the
    // buffer.
    for (int i = 0; i < 4; ++i) Strike(s, b, at[i], notes[i], i == 3 ? 0.5f : 0.42f, kKeys, i == 3 ? 0.88 : 0.7);
    Strike(s, b, 0.95, 48, 0.28f, kKeys, 0.88);  // C3 under the last note
    return b;
}

Buffer NewBest(Synth& s) {
    Buffer b = Make(1.75);
    // Each pickup note ends where the next begins: at 0.16 s, 0.3 s and 0.52 s, where the chord
    // enters.
    Horn(s, b, 0.0, 67, 0.3f, 0.16, 0.015);   // G4
    Horn(s, b, 0.16, 67, 0.3f, 0.14, 0.015);  // G4
    Horn(s, b, 0.3, 72, 0.34f, 0.22, 0.015);  // C5
    const double chord[4] = {72, 76, 79, 84};  // C5 E5 G5 C6, held
    for (double n : chord) Horn(s, b, 0.52, n, 0.2f, 1.2, 0.03);
    for (int i = 0; i < 4; ++i) Strike(s, b, 0.52 + 0.06 * i, 96 + (i % 2) * 4, 0.08f, kGlock, 0.5);
    return b;
}

Buffer StartGame(Synth& s) {
    Buffer b = Make(1.1);
    const double notes[5] = {60, 67, 72, 76, 79};  // C4 G4 C5 E5 G5
    for (int i = 0; i < 5; ++i) {
        const double at = 0.065 * i;
        Strike(s, b, at, notes[i], 0.36f, kKeys, 1.05 - at);
    }
    NoiseBurst rise;
    rise.length = 0.36;
    // The noise is loudest at 0.26 s, when the fifth note strikes (4 × 0.065 s).
    rise.attack = 0.26;
    rise.release = 0.1;
    rise.amp = 0.35f;
    rise.freq = 250;
    rise.freqEnd = 1800;
    rise.q = 1.0;
    s.AddNoise(b, rise);
    return b;
}

Buffer NewBestIngame(Synth& s) {
    Buffer b = Make(0.75);
    Horn(s, b, 0.0, 76, 0.3f, 0.1, 0.01);    // E5
    // Enters 10 ms before the first note ends, so the two join without a gap.
    Horn(s, b, 0.09, 79, 0.3f, 0.1, 0.01);   // G5
    Horn(s, b, 0.18, 84, 0.26f, 0.5, 0.015); // C6
    Horn(s, b, 0.18, 76, 0.18f, 0.5, 0.015); // E5 under it
    Strike(s, b, 0.18, 100, 0.08f, kGlock, 0.4);
    return b;
}

// Every effect's level: the soft ones sit lower.
float PeakDb(SoundName sn) {
    switch (sn) {
        case SoundName::ButtonClick: return -9.f;
        case SoundName::Rotate: return -8.f;
        case SoundName::StarCollect: return -6.f;
        case SoundName::Place: return -4.f;
        case SoundName::Lose: return -5.f;
        // Covers TileBreak, GetRotate, UseRotate, NewBest, StartGame and NewBestIngame.
        default: return -4.f;
    }
}

}  // namespace

std::vector<std::int16_t> SoundSynth::Effect(SoundName sn) {
    // A fixed seed makes the noise repeatable, and the multiple of the enum value gives each
    // effect its own.
    Synth s(0x51F7u + static_cast<std::uint32_t>(sn) * 7919u);
    Buffer b;
    switch (sn) {
        case SoundName::ButtonClick: b = ButtonClick(s); break;
        case SoundName::StarCollect: b = StarCollect(s); break;
        case SoundName::Place: b = Place(s); break;
        case SoundName::TileBreak: b = TileBreak(s); break;
        case SoundName::GetRotate: b = GetRotate(s); break;
        case SoundName::Rotate: b = Rotate(s); break;
        case SoundName::UseRotate: b = UseRotate(s); break;
        case SoundName::Lose: b = Lose(s); break;
        case SoundName::NewBest: b = NewBest(s); break;
        case SoundName::StartGame: b = StartGame(s); break;
        case SoundName::NewBestIngame: b = NewBestIngame(s); break;
        default: return {};
    }
    // Fading comes before ToPcm so that the peak is measured on the faded samples. The fades are
    // 22 and 441 samples long.
    Synth::Seal(b, Synth::Samples(0.0005), Synth::Samples(0.01));
    return Synth::ToPcm(b, PeakDb(sn));
}

}  // namespace qm
