#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/MusicSynth.h"
#include "audio/SoundName.h"
#include "audio/SoundSynth.h"
#include "audio/Synth.h"
#include "audio/SynthJob.h"

namespace {

using Pcm = std::vector<std::int16_t>;
constexpr double kTwoPi = 6.283185307179586;

double PeakDb(const Pcm& p) {
    int peak = 0;
    for (std::int16_t s : p) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return 20 * std::log10(peak / 32768.0);
}

double RmsDb(const Pcm& p, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, p.size());
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += (p[i] / 32768.0) * (p[i] / 32768.0);
    return 10 * std::log10(sum / static_cast<double>(to - from) + 1e-30);
}

// Energy in bands an octave apart (Goertzel), normalised: what the ear hears as colour.
std::vector<double> Colour(const Pcm& p) {
    std::vector<double> bands;
    double total = 0;
    for (double f = 100; f < 16000; f *= 1.5) {
        const double k = 2 * std::cos(kTwoPi * f / 44100);
        double s1 = 0, s2 = 0;
        for (std::int16_t x : p) {
            const double s = x / 32768.0 + k * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        bands.push_back(std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - k * s1 * s2)));
        total += bands.back() * bands.back();
    }
    for (double& b : bands) b /= std::sqrt(total);
    return bands;
}

TEST(SoundSynth, EveryEffectIsShortLevelledAndStartsAndEndsInSilence) {
    for (int i = 0; i < qm::kSoundCount; ++i) {
        const auto sn = static_cast<qm::SoundName>(i);
        SCOPED_TRACE(qm::SoundNameText(sn));
        const Pcm p = qm::SoundSynth::Effect(sn);
        ASSERT_GT(p.size(), 44100u / 20);
        EXPECT_LT(p.size(), 2u * 44100u);
        EXPECT_LT(PeakDb(p), -3.0);   // headroom, and no clipping
        EXPECT_GT(PeakDb(p), -12.0);  // but heard
        EXPECT_GT(RmsDb(p), -30.0);
        // No click: the first and last millisecond stay near silence.
        for (std::size_t k = 0; k < 8; ++k) {
            EXPECT_LT(std::abs(p[k]), 1200) << "sample " << k;
            EXPECT_LT(std::abs(p[p.size() - 1 - k]), 64) << "sample from the end " << k;
        }
        EXPECT_EQ(p, qm::SoundSynth::Effect(sn));  // the same every start
    }
    EXPECT_TRUE(qm::SoundSynth::Effect(static_cast<qm::SoundName>(11)).empty());
}

TEST(SoundSynth, EffectsAreTellApart) {
    std::vector<std::vector<double>> colours;
    std::vector<Pcm> clips;
    for (int i = 0; i < qm::kSoundCount; ++i) {
        clips.push_back(qm::SoundSynth::Effect(static_cast<qm::SoundName>(i)));
        colours.push_back(Colour(clips.back()));
    }
    for (int a = 0; a < qm::kSoundCount; ++a) {
        for (int b = a + 1; b < qm::kSoundCount; ++b) {
            double dot = 0;
            for (std::size_t k = 0; k < colours[a].size(); ++k) dot += colours[a][k] * colours[b][k];
            const double lengthRatio = static_cast<double>(std::min(clips[a].size(), clips[b].size())) /
                                       static_cast<double>(std::max(clips[a].size(), clips[b].size()));
            // Two effects may share a colour only when their lengths tell them apart.
            EXPECT_TRUE(dot < 0.97 || lengthRatio < 0.8)
                << qm::SoundNameText(static_cast<qm::SoundName>(a)) << " and "
                << qm::SoundNameText(static_cast<qm::SoundName>(b)) << ": " << dot << ", " << lengthRatio;
        }
    }
}

TEST(MusicSynth, ASeamlessCalmLoop) {
    const Pcm m = qm::MusicSynth::Loop();
    ASSERT_EQ(m.size(), static_cast<std::size_t>(qm::MusicSynth::kLoopSamples));
    EXPECT_NEAR(m.size() / 44100.0, 21.333, 0.001);
    EXPECT_LT(PeakDb(m), -6.0);
    // Never silent and never loud: every second of it sits within a narrow band of level.
    for (std::size_t s = 0; s + 44100 <= m.size(); s += 44100) {
        const double rms = RmsDb(m, s, s + 44100);
        EXPECT_GT(rms, -32.0) << "second " << s / 44100;
        EXPECT_LT(rms, -15.0) << "second " << s / 44100;
    }
    // Across the loop point the wave moves no more than it does anywhere inside.
    int maxStep = 0;
    for (std::size_t i = 1; i < m.size(); ++i) maxStep = std::max(maxStep, std::abs(m[i] - m[i - 1]));
    EXPECT_LE(std::abs(m.front() - m.back()), maxStep / 4);
    EXPECT_EQ(m, qm::MusicSynth::Loop());
}

// Where the work shares the main loop, no frame carries it all: nothing at the first poll, then
// one part a poll; a wait does the rest at once.
TEST(SynthJob, WithoutAThreadTheWorkRunsAPartAPollFromTheSecond) {
    qm::SynthJob job(false);
    int parts = 0;
    job.StartSteps([&parts](Pcm& out) {
        out.push_back(static_cast<std::int16_t>(++parts));
        return parts == 3;
    });
    EXPECT_FALSE(job.Poll());
    EXPECT_EQ(parts, 0);
    EXPECT_FALSE(job.Poll());
    EXPECT_EQ(parts, 1);
    EXPECT_TRUE(job.Take().empty());  // not ready: nothing handed over
    EXPECT_FALSE(job.Poll());
    EXPECT_TRUE(job.Poll());
    EXPECT_TRUE(job.Poll());  // ready: no part beyond the last
    EXPECT_EQ(parts, 3);
    EXPECT_EQ(job.Take(), (Pcm{1, 2, 3}));

    qm::SynthJob early(false);
    parts = 0;
    early.StartSteps([&parts](Pcm& out) {
        out.push_back(static_cast<std::int16_t>(++parts));
        return parts == 4;
    });
    early.Poll();
    early.Poll();
    early.Wait();
    EXPECT_EQ(parts, 4);
    EXPECT_TRUE(early.Poll());
    EXPECT_EQ(early.Take(), (Pcm{1, 2, 3, 4}));
    EXPECT_EQ(parts, 4);

    // The music in its parts: one a poll after the first, and the same loop as made whole.
    qm::SynthJob music(false);
    auto steps = std::make_shared<qm::MusicSynth::Steps>();
    music.StartSteps([steps](Pcm& out) {
        if (!steps->Step()) return false;
        out = steps->Take();
        return true;
    });
    int polls = 1;
    while (!music.Poll()) ++polls;
    EXPECT_EQ(polls, 1 + qm::MusicSynth::Steps::kCount);
    EXPECT_EQ(music.Take(), qm::MusicSynth::Loop());
}

TEST(Synth, DampedSineMatchesTheFormulaAcrossChunks) {
    // A steady partial through a bank: 5000 samples, crossing the bank's inner chunk boundary.
    std::vector<float> steady(5000, 0.f);
    qm::Synth::AddBank(steady, 0, 5000, {{1000.0, 0.5f, 1e9}}, 0, 0, false);
    // A decaying one, made in uneven pieces.
    std::vector<float> decaying(3001, 0.f);
    qm::Synth::AddDampedSine(decaying.data(), 3001, 440.0, 0.8, 0.02);
    for (std::size_t n = 0; n < steady.size(); ++n) {
        const double want = 0.5 * std::sin(kTwoPi * 1000.0 * n / 44100);
        ASSERT_NEAR(steady[n], want, 2e-5) << n;
    }
    for (std::size_t n = 0; n < decaying.size(); ++n) {
        const double t = n / 44100.0;
        const double want = 0.8 * std::exp(-t / 0.02) * std::sin(kTwoPi * 440.0 * t);
        ASSERT_NEAR(decaying[n], want, 2e-5) << n;
    }
}

TEST(Synth, PartialWithEnvelopeRisesAndFallsSmoothly) {
    std::vector<float> b(4410, 0.f);
    qm::Partial p;
    p.freq = 441;  // 100 samples a cycle
    p.amp = 1;
    p.attack = 0.01;   // 441 samples
    p.length = 0.1;    // 4410 samples
    p.release = 0.01;
    qm::Synth s;
    s.Add(b, p);
    auto peakIn = [&](std::size_t from, std::size_t to) {
        float m = 0;
        for (std::size_t i = from; i < to; ++i) m = std::max(m, std::fabs(b[i]));
        return m;
    };
    EXPECT_LT(peakIn(0, 50), 0.05f);       // starts from nothing
    EXPECT_NEAR(peakIn(2000, 2400), 1.f, 1e-3f);  // full in the middle
    EXPECT_LT(peakIn(4360, 4410), 0.05f);  // and back to nothing
    // A glide from 441 to 882 Hz: the last cycles are twice as short as the first.
    std::vector<float> g(44100, 0.f);
    qm::Partial gl;
    gl.freq = 441;
    gl.freqEnd = 882;
    gl.glide = 0.5;
    gl.length = 1.0;
    s.Add(g, gl);
    auto crossings = [&](std::size_t from, std::size_t to) {
        int c = 0;
        for (std::size_t i = from + 1; i < to; ++i) c += (g[i - 1] < 0) != (g[i] < 0);
        return c;
    };
    // Over the first 0.1 s the pitch already rises: 441 · 0.5 / ln 2 · (2^0.2 − 1) = 47.3 cycles.
    EXPECT_NEAR(crossings(0, 4410), 2 * 47.3, 2);
    EXPECT_NEAR(crossings(30000, 34410), 2 * 88.2, 2);  // 882 Hz once the glide is over
}

TEST(Synth, MixWrapsAndPcmScalesToThePeak) {
    std::vector<float> loop(5, 0.f);
    qm::Synth::Mix(loop, {1.f, 2.f, 3.f}, 4, 0.5f, true);
    EXPECT_EQ(loop, (std::vector<float>{1.f, 1.5f, 0.f, 0.f, 0.5f}));
    std::vector<float> line(5, 0.f);
    qm::Synth::Mix(line, {1.f, 2.f, 3.f}, 4, 1.f, false);  // the rest falls off the end
    EXPECT_EQ(line, (std::vector<float>{0.f, 0.f, 0.f, 0.f, 1.f}));
    qm::Synth::Mix(line, {1.f, 2.f, 3.f}, -2, 1.f, false);  // the start falls off the front
    EXPECT_EQ(line, (std::vector<float>{3.f, 0.f, 0.f, 0.f, 1.f}));

    // -6 dBFS is 0.501187 of full scale: 16422.4 steps for the loudest sample.
    const Pcm p = qm::Synth::ToPcm({0.f, 0.5f, -1.f, 0.25f}, -6.f);
    EXPECT_EQ(p, (Pcm{0, 8211, -16422, 4106}));
    EXPECT_EQ(qm::Synth::ToPcm({0.f, 0.f}, -6.f), (Pcm{0, 0}));
}

TEST(Synth, UpsampledLoopKeepsItsSamplesAndFillsBetweenThem) {
    // A slow sine over one whole loop of 64 samples: the new samples between lie on it too,
    // including those across the wrap.
    std::vector<float> half(64);
    for (int i = 0; i < 64; ++i) half[i] = static_cast<float>(std::sin(kTwoPi * i / 64));
    const Pcm full = qm::Synth::ToPcmUpsampledLoop(half, -1.f);
    ASSERT_EQ(full.size(), 128u);
    const double scale = std::pow(10.0, -1.0 / 20) * 32767;
    for (int i = 0; i < 128; ++i) {
        const double want = std::sin(kTwoPi * i / 128) * scale;
        EXPECT_NEAR(full[i], want, scale * 2e-3) << i;
    }
}

}  // namespace
