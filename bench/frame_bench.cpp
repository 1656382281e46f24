// The frame benchmark: plays a scripted scenario (tools/scenarios/*.jsonl, one control command
// per line) through the real game, headless with the software renderer, and reports the CPU time
// of each frame: median, p99 and worst, overall and for the frames of each "mark" window.
//
//   frame_bench SCENARIO [--size WxH] [--seed N] [--prefs FILE] [--trace] [--window] [--software]
//                [--gpu] [--whole] [--autoplay N] [--maps] [--helpers N] [--bare N]
//
// A scenario line {"cmd":"mark","name":"clear"} starts a named window of frames (until the next
// mark), so a figure can be reported for just the frames of, say, a five-line clear.
// --trace prints every frame's CPU time and the pixels and draws the renderer composed for it.
// --window plays it in a window with the game's own choice of renderer at 60 frames a second of
// real time (compare its process CPU with bare_loop's); --software asks that window for SDL's
// software renderer, --gpu for the OpenGL one even where the CPU draws it. --autoplay N then
// lets the bot play N whole games in that screen, drawing every frame, and prints the resident
// memory after them. --whole draws every frame whole, as the renderer did before it drew only
// what changed. --maps breaks that resident memory down by kind of mapping (heap, malloc
// arenas, stacks, libraries, ...). --helpers N sets the threads that draw a big frame's bands
// beside the main one (0: none; the default, one for each spare core up to three, is the
// game's). A frame's CPU is that of every thread of the process while it ran (the compose
// helpers, the art's workers, the driver's); before the scenario the same screen runs 90 bare
// frames (clear and present the whole screen, as bare_loop does; --bare N for another number),
// and each window's worst frame is also given as a multiple of the bare frame's median.
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "control/ControlSession.h"
#include "platform/DiskFileSystem.h"
#include "platform/HeapPolicy.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlContext.h"
#include "platform/sdl/SdlEvents.h"
#include "platform/sdl/SdlFramePacer.h"
#include "platform/sdl/SdlImageCodec.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlVideo.h"
#include "control/AutoPlayer.h"
#include "scene/GameApp.h"
#include "ResidentMemory.h"

namespace {

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// CPU of every thread of the process so far.
double AllThreadsCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Stats {
    double median = 0, p99 = 0, worst = 0, mean = 0;
    std::size_t frames = 0;
};

Stats Summarise(std::vector<double> v) {
    Stats s;
    s.frames = v.size();
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = v[v.size() / 2];
    s.p99 = v[std::min(v.size() - 1, static_cast<std::size_t>(v.size() * 0.99))];
    s.worst = v.back();
    double sum = 0;
    for (double x : v) sum += x;
    s.mean = sum / v.size();
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    plat::TuneHeap();  // as the game does
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: frame_bench SCENARIO [--size WxH] [--seed N] [--prefs FILE] [--trace] [--window] "
                     "[--software] [--gpu] [--whole] [--autoplay N] [--maps] [--helpers N] [--bare N]\n");
        return 2;
    }
    std::string scenario = argv[1];
    int w = 540, h = 960;
    std::uint64_t seed = 1;
    std::string prefsFile;  // a store to start from (a saved game, the tutorial done)
    bool trace = false;     // one line per frame: CPU ms, pixels composed
    bool window = false;    // a window paced at 60 fps
    bool software = false;  // that window with SDL's software renderer
    bool gpu = false;       // that window through OpenGL, whoever draws it
    bool whole = false;     // every frame drawn whole
    bool maps = false;      // resident memory by kind of mapping
    long autoplay = 0;      // whole games the bot plays after the scenario
    int helpers = -1;       // compose helper threads (-1: the game's choice)
    int bareFrames = 90;    // bare frames measured before the scenario
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--maps") {
            maps = true;
            continue;
        }
        if (a == "--trace" || a == "--window" || a == "--whole" || a == "--software" || a == "--gpu") {
            (a == "--trace" ? trace : a == "--window" ? window : a == "--whole" ? whole : a == "--software" ? software : gpu) = true;
            continue;
        }
        if (i + 1 >= argc) break;
        if (a == "--size") std::sscanf(argv[i + 1], "%dx%d", &w, &h);
        if (a == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
        if (a == "--prefs") prefsFile = argv[i + 1];
        if (a == "--autoplay") autoplay = std::strtol(argv[i + 1], nullptr, 10);
        if (a == "--helpers") helpers = static_cast<int>(std::strtol(argv[i + 1], nullptr, 10));
        if (a == "--bare") bareFrames = std::max(0, static_cast<int>(std::strtol(argv[i + 1], nullptr, 10)));
        ++i;
    }
    std::ifstream in(scenario);
    if (!in) {
        std::fprintf(stderr, "frame_bench: cannot read %s\n", scenario.c_str());
        return 1;
    }

    plat::sdl::SdlContext sdl;
    plat::sdl::SdlVideo::Options vo;
    vo.headless = !window;
    vo.software = software;
    vo.forceGpu = gpu;
    vo.composeChanges = !whole;
    vo.composeHelpers = helpers;
    vo.width = w;
    vo.height = h;
    std::string error;
    auto video = plat::sdl::SdlVideo::Create(vo, &error);
    if (!video) {
        std::fprintf(stderr, "frame_bench: %s\n", error.c_str());
        return 1;
    }
    auto* videoPtr = video.get();
    // The bare frame: the whole screen cleared and presented, paced as the scenario's frames.
    std::vector<double> bare;
    {
        std::unique_ptr<plat::sdl::SdlEvents> bareEvents;
        if (window) bareEvents = std::make_unique<plat::sdl::SdlEvents>(*videoPtr);
        plat::sdl::SdlFramePacer barePacer(60.0);
        barePacer.SetVsync(videoPtr->VsyncActive());
        for (int i = 0; i < bareFrames; ++i) {
            if (bareEvents) bareEvents->Poll();
            const double t0 = AllThreadsCpuMs();
            videoPtr->InvalidateScreen(true);
            videoPtr->BeginFrame(plat::Color{0.96f, 0.94f, 0.90f, 1.0f});
            videoPtr->Present();
            bare.push_back(AllThreadsCpuMs() - t0);
            if (window) barePacer.WaitForNextFrame(true);
        }
        videoPtr->InvalidateScreen(true);
    }
    const long barePresents = videoPtr->PresentCount();
    plat::Services services;
    char tmpl[] = "/tmp/quillmere-bench-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    services.SetFiles(std::make_unique<plat::DiskFileSystem>(dir));
    if (!prefsFile.empty()) {
        std::ifstream pf(prefsFile);
        std::string text((std::istreambuf_iterator<char>(pf)), std::istreambuf_iterator<char>());
        if (!pf || !services.files().WriteAtomic(services.files().DataDir() + "/prefs.json", text, false)) {
            std::fprintf(stderr, "frame_bench: cannot use %s\n", prefsFile.c_str());
            return 1;
        }
    }
    services.SetRenderer(std::move(video));
    auto text = std::make_unique<plat::sdl::SdlText>(*videoPtr);
    const plat::sdl::SdlText* textPtr = text.get();
    services.SetText(std::move(text));
    plat::sdl::SdlAudio::Options ao;
    ao.dummyDriver = true;
    services.SetAudio(std::make_unique<plat::sdl::SdlAudio>(ao));
    services.SetImages(std::make_unique<plat::sdl::SdlImageCodec>());
    auto clock = std::make_unique<plat::VirtualWallClock>();
    auto* clockPtr = clock.get();
    services.SetWallClock(std::move(clock));

    double startMs = AllThreadsCpuMs();
    qm::GameOptions options;
    options.seed = seed;
    options.drawAhead = true;  // as the game itself starts
    options.backgroundSaves = true;
    qm::GameApp app(services, options);
    app.Start();
    double startupMs = AllThreadsCpuMs() - startMs;

    qm::ControlSession session(app, clockPtr);
    // In a window, frames keep to real time: each one waits for the pacer after it ran.
    std::unique_ptr<plat::sdl::SdlEvents> events;
    plat::sdl::SdlFramePacer pacer(60.0);
    pacer.SetVsync(videoPtr->VsyncActive());
    long presents = videoPtr->PresentCount();
    if (window) events = std::make_unique<plat::sdl::SdlEvents>(*videoPtr);
    bool paced = window;  // the bot's games after the scenario run as fast as they can
    const double scenarioCpu0 = ProcessCpuSeconds();
    const auto scenarioWall0 = std::chrono::steady_clock::now();
    std::map<std::string, std::vector<double>> windows;
    std::vector<double> all;
    std::string mark = "all";
    double frameStart = 0;
    session.onFrameStart = [&] { frameStart = AllThreadsCpuMs(); };
    session.onFrameEnd = [&] {
        double ms = AllThreadsCpuMs() - frameStart;
        if (trace) {
            std::printf("frame %zu %s %.3f ms, %ld pixels and %ld draws composed\n", all.size(), mark.c_str(), ms,
                        videoPtr->LastComposedPixels(), videoPtr->LastComposedDraws());
        }
        all.push_back(ms);
        if (mark != "all") windows[mark].push_back(ms);
        if (window && paced) {
            for (const plat::InputEvent& e : events->Poll()) {
                if (e.kind == plat::InputEvent::Kind::Expose) videoPtr->InvalidateScreen();
            }
            const long now = videoPtr->PresentCount();
            pacer.WaitForNextFrame(now != presents);
            presents = now;
        }
    };
    std::string line;
    int failures = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        auto req = nlohmann::json::parse(line, nullptr, false);
        if (!req.is_discarded() && req.is_object() && req.value("cmd", "") == "mark") {
            mark = req.value("name", "all");
            continue;
        }
        auto answer = nlohmann::json::parse(session.HandleLine(line), nullptr, false);
        if (answer.is_discarded() || answer.value("ok", false) != true) {
            ++failures;
            std::fprintf(stderr, "frame_bench: %s -> %s\n", line.c_str(), answer.dump().c_str());
        }
    }
    const double scenarioCpu = ProcessCpuSeconds() - scenarioCpu0;
    const double scenarioWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - scenarioWall0).count();
    double afterGamesMiB = -1;
    std::string breakdown;
    if (autoplay > 0) {
        paced = false;
        qm::AutoPlayer bot(session, clockPtr);
        if (!bot.Play(autoplay)) ++failures;
        afterGamesMiB = bench::ResidentMiB();
        if (maps) {
            breakdown = bench::ResidentBreakdown("resident:");
            breakdown += "resident: text cache " + std::to_string(textPtr->CachedLines()) + " lines, " +
                         std::to_string(textPtr->CachedPixels()) + " texels\n";
        }
    }
    app.Quit();

    const Stats bareStats = Summarise(bare);
    auto print = [&bareStats](const char* name, const Stats& s) {
        std::printf("%-12s frames %6zu  median %7.3f ms  p99 %7.3f ms  worst %7.3f ms  mean %7.3f ms  worst %5.2f x bare\n",
                    name, s.frames, s.median, s.p99, s.worst, s.mean, bareStats.median > 0 ? s.worst / bareStats.median : 0.0);
    };
    const std::string path = videoPtr->Composing() ? "composing" : videoPtr->DrawsDamage() ? "GPU, changed places" : "whole frames";
    std::printf("frame CPU time of all threads, %s, renderer %s (%s%s%s), %dx%d, scenario %s\n", window ? "window" : "headless",
                videoPtr->RendererName().c_str(), path.c_str(), videoPtr->GlRenderer().empty() ? "" : "; OpenGL: ",
                videoPtr->GlRenderer().c_str(), w, h, scenario.c_str());
    std::printf("start-up (scene build and start of play): %.2f ms CPU\n", startupMs);
    std::printf("%-12s frames %6zu  median %7.3f ms  worst %7.3f ms\n", "bare", bareStats.frames, bareStats.median, bareStats.worst);
    print("all", Summarise(all));
    for (auto& [name, v] : windows) print(name.c_str(), Summarise(v));
    std::printf("scenario: %.3f s process CPU over %.2f s wall (%.1f %% of a core), %ld frames presented\n", scenarioCpu,
                scenarioWall, scenarioWall > 0 ? 100.0 * scenarioCpu / scenarioWall : 0.0, videoPtr->PresentCount() - barePresents);
    if (autoplay > 0) std::printf("resident memory after %ld more games: %.1f MiB\n", autoplay, afterGamesMiB);
    if (autoplay > 0 && maps) std::fputs(breakdown.c_str(), stdout);
    std::string rm = "rm -rf '" + dir + "'";
    if (std::system(rm.c_str()) != 0) std::fprintf(stderr, "frame_bench: could not remove %s\n", dir.c_str());
    return failures ? 1 : 0;
}
