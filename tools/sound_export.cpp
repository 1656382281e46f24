// sound_export: writes the game's synthesised sounds to WAV files and measures them.
//
//   sound_export OUT_DIR [MUSIC_SECONDS]
//
// Writes OUT_DIR/<EffectName>.wav for the eleven effects and OUT_DIR/Music.wav with
// MUSIC_SECONDS (default 30) of the music loop played round, then prints for each: length, peak
// and RMS in dBFS, the first and last sample, and the largest step between neighbouring samples;
// then how long the synthesis takes, how alike the effects are (the closest pairs by spectrum
// and loudness contour), and how smooth the music's loop point is. Exit status 1 when a clip
// clips (peak at or above -0.3 dBFS), is silent, or does not start and end near silence.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <time.h>

#include "audio/MusicSynth.h"
#include "audio/SoundName.h"
#include "audio/SoundSynth.h"

namespace {

using Pcm = std::vector<std::int16_t>;
constexpr int kRate = 44100;

void Put32(std::ofstream& f, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::ofstream& f, std::uint16_t v) {
    f.put(static_cast<char>(v & 0xFF));
    f.put(static_cast<char>(v >> 8));
}

bool WriteWav(const std::string& path, const Pcm& pcm) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const std::uint32_t bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    f.write("RIFF", 4);
    Put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, kRate);
    Put32(f, kRate * 2);
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, bytes);
    for (std::int16_t s : pcm) Put16(f, static_cast<std::uint16_t>(s));
    return static_cast<bool>(f);
}

double Db(double v) { return v > 0 ? 20.0 * std::log10(v) : -200.0; }

struct Levels {
    double peak = 0, rms = 0, maxStep = 0;
};

Levels Measure(const Pcm& pcm) {
    Levels l;
    double sum = 0;
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        const double v = pcm[i] / 32768.0;
        l.peak = std::max(l.peak, std::fabs(v));
        sum += v * v;
        if (i) l.maxStep = std::max(l.maxStep, std::fabs(v - pcm[i - 1] / 32768.0));
    }
    l.rms = pcm.empty() ? 0 : std::sqrt(sum / pcm.size());
    return l;
}

// A fingerprint for comparing effects: energy in 24 log-spaced bands (Goertzel), and the
// loudness contour in 20 ms frames.
std::vector<double> Spectrum(const Pcm& pcm) {
    std::vector<double> bands;
    for (int b = 0; b < 24; ++b) {
        const double f = 80.0 * std::pow(2.0, b * 0.33);  // 80 Hz .. ~19 kHz
        const double w = 2 * 3.141592653589793 * f / kRate, k = 2 * std::cos(w);
        double s1 = 0, s2 = 0;
        for (std::int16_t x : pcm) {
            const double s = x / 32768.0 + k * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        bands.push_back(std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - k * s1 * s2)));
    }
    return bands;
}

std::vector<double> Contour(const Pcm& pcm) {
    std::vector<double> c;
    const std::size_t frame = kRate / 50;
    for (std::size_t i = 0; i < pcm.size(); i += frame) {
        double sum = 0;
        const std::size_t end = std::min(pcm.size(), i + frame);
        for (std::size_t j = i; j < end; ++j) sum += (pcm[j] / 32768.0) * (pcm[j] / 32768.0);
        c.push_back(std::sqrt(sum / (end - i)));
    }
    return c;
}

double Cosine(const std::vector<double>& a, const std::vector<double>& b) {
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const double x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

struct Timing {
    double wallMs = 1e9, cpuMs = 1e9;
};

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The best of `runs` runs, by wall clock and by processor time (the latter does not count the
// time spent waiting for a busy machine).
template <class F>
Timing Best(F&& f, int runs) {
    Timing best;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = CpuMs();
        f();
        const double c1 = CpuMs();
        const auto t1 = std::chrono::steady_clock::now();
        best.wallMs = std::min(best.wallMs, std::chrono::duration<double, std::milli>(t1 - t0).count());
        best.cpuMs = std::min(best.cpuMs, c1 - c0);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help") {
        std::printf("usage: sound_export OUT_DIR [MUSIC_SECONDS]\n");
        return argc < 2 ? 2 : 0;
    }
    const std::string dir = argv[1];
    const double musicSeconds = argc > 2 ? std::atof(argv[2]) : 30.0;
    mkdir(dir.c_str(), 0755);

    std::vector<std::string> names;
    std::vector<Pcm> clips;
    for (int i = 0; i < qm::kSoundCount; ++i) {
        names.push_back(qm::SoundNameText(static_cast<qm::SoundName>(i)));
        clips.push_back(qm::SoundSynth::Effect(static_cast<qm::SoundName>(i)));
    }
    const Pcm loop = qm::MusicSynth::Loop();
    Pcm music;
    const std::size_t want = static_cast<std::size_t>(musicSeconds * kRate);
    for (std::size_t i = 0; i < want && !loop.empty(); ++i) music.push_back(loop[i % loop.size()]);
    names.push_back("Music");
    clips.push_back(music);

    bool ok = true;
    std::printf("%-14s %8s %10s %10s %7s %7s %9s\n", "clip", "seconds", "peak dBFS", "RMS dBFS", "first", "last",
                "max step");
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const Pcm& pcm = clips[i];
        const std::string path = dir + "/" + names[i] + ".wav";
        if (!WriteWav(path, pcm)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        const Levels l = Measure(pcm);
        const bool isMusic = names[i] == "Music";
        const int first = pcm.empty() ? 0 : pcm.front(), last = pcm.empty() ? 0 : pcm.back();
        std::printf("%-14s %8.3f %10.2f %10.2f %7d %7d %9.4f\n", names[i].c_str(), pcm.size() / double(kRate),
                    Db(l.peak), Db(l.rms), first, last, l.maxStep);
        if (Db(l.peak) >= -0.3) ok = false, std::printf("  ! clips\n");
        if (Db(l.rms) < -50) ok = false, std::printf("  ! silent\n");
        if (!isMusic && (std::abs(first) > 64 || std::abs(last) > 64)) ok = false, std::printf("  ! click at an end\n");
    }

    // The loop point: the step from the last sample to the first against the usual steps.
    if (!loop.empty()) {
        const double seam = std::fabs(loop.front() - loop.back()) / 32768.0;
        const Levels l = Measure(loop);
        std::printf("\nmusic loop: %.3f s; step across the loop point %.4f (largest step inside %.4f)\n",
                    loop.size() / double(kRate), seam, l.maxStep);
        if (seam > l.maxStep) ok = false, std::printf("  ! seam\n");
    }

    // Likeness of the effects: the closest pairs.
    struct Pair {
        double spectrum, contour;
        int a, b;
    };
    std::vector<Pair> pairs;
    std::vector<std::vector<double>> spectra, contours;
    for (int i = 0; i < qm::kSoundCount; ++i) {
        spectra.push_back(Spectrum(clips[i]));
        contours.push_back(Contour(clips[i]));
    }
    for (int a = 0; a < qm::kSoundCount; ++a)
        for (int b = a + 1; b < qm::kSoundCount; ++b)
            pairs.push_back({Cosine(spectra[a], spectra[b]), Cosine(contours[a], contours[b]), a, b});
    std::sort(pairs.begin(), pairs.end(),
              [](const Pair& x, const Pair& y) { return x.spectrum * x.contour > y.spectrum * y.contour; });
    std::printf("\nclosest effect pairs (cosine likeness, 1 = same): spectrum, loudness contour\n");
    for (std::size_t i = 0; i < std::min<std::size_t>(5, pairs.size()); ++i)
        std::printf("  %-13s %-13s %.3f %.3f\n", names[pairs[i].a].c_str(), names[pairs[i].b].c_str(),
                    pairs[i].spectrum, pairs[i].contour);

    // What start-up pays: the best of several runs.
    const Timing effects = Best(
        [] {
            for (int i = 0; i < qm::kSoundCount; ++i) (void)qm::SoundSynth::Effect(static_cast<qm::SoundName>(i));
        },
        9);
    const Timing musicTime = Best([] { (void)qm::MusicSynth::Loop(); }, 9);
    std::printf("\nsynthesis, best of 9 (wall / processor time): effects %.1f / %.1f ms, music %.1f / %.1f ms, "
                "total %.1f / %.1f ms\n",
                effects.wallMs, effects.cpuMs, musicTime.wallMs, musicTime.cpuMs, effects.wallMs + musicTime.wallMs,
                effects.cpuMs + musicTime.cpuMs);
    std::printf("%s\n", ok ? "levels ok" : "LEVEL PROBLEMS");
    return ok ? 0 : 1;
}
