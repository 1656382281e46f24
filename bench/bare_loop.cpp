// The idle reference: opens the game's screen (window or headless surface) with OpenGL where it
// can (--software: SDL's software renderer) and the game's pacing, clears and presents every
// frame, and prints one line with the frames run.
//
//   bare_loop [--frames N] [--seconds S] [--software] [--headless] [--size WxH] [--unpaced]
//             [--first-frame] [--maps]
//
// Without --frames or --seconds it runs until the window is closed. --unpaced asks for no vsync
// and does not sleep, to show what an unthrottled loop costs. --first-frame ends the process as
// soon as the first frame is presented, as the game's own --first-frame does: timing the two
// whole processes compares their start to first frame. The line ends with the resident memory
// at the end of the loop (compare frame_bench --window --autoplay's); --maps breaks it down by
// kind of mapping.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/HeapPolicy.h"
#include "platform/sdl/SdlContext.h"
#include "platform/sdl/SdlEvents.h"
#include "platform/sdl/SdlFramePacer.h"
#include "platform/sdl/SdlVideo.h"
#include "ResidentMemory.h"

namespace {

bool ParseSize(const char* text, int& w, int& h) {
    char* end = nullptr;
    const long pw = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X')) return false;
    const char* rest = end + 1;
    const long ph = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0' || pw < 1 || ph < 1 || pw > 16384 || ph > 16384) return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: bare_loop [--frames N] [--seconds S] [--software] [--headless] [--size WxH] [--unpaced] "
                 "[--first-frame] [--maps]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    plat::TuneHeap();  // as the game does
    plat::sdl::SdlVideo::Options options;
    // The reference clears and sends the whole screen every frame, so the software renderer's
    // composing of changed places alone is turned off; and it is the plain OpenGL loop wherever
    // an OpenGL can be had, llvmpipe included (the game itself leaves that for composing).
    options.composeChanges = false;
    options.forceGpu = true;
    long frames = -1;
    double seconds = -1;
    bool unpaced = false;
    bool firstFrame = false;
    bool maps = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--frames" && hasValue) {
            frames = std::strtol(argv[++i], nullptr, 10);
            if (frames < 0) return Usage();
        } else if (arg == "--seconds" && hasValue) {
            seconds = std::strtod(argv[++i], nullptr);
            if (!(seconds >= 0)) return Usage();
        } else if (arg == "--size" && hasValue) {
            if (!ParseSize(argv[++i], options.width, options.height)) return Usage();
        } else if (arg == "--software") {
            options.software = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--maps") {
            maps = true;
        } else if (arg == "--first-frame") {
            firstFrame = true;
        } else if (arg == "--unpaced") {
            unpaced = true;
            options.vsync = false;
        } else {
            return Usage();
        }
    }

    plat::sdl::SdlContext sdl;
    if (!sdl.Ok()) {
        std::fprintf(stderr, "bare_loop: %s\n", sdl.Error().c_str());
        return 1;
    }
    std::string error;
    auto video = plat::sdl::SdlVideo::Create(options, &error);
    if (!video) {
        std::fprintf(stderr, "bare_loop: %s\n", error.c_str());
        return 1;
    }
    plat::sdl::SdlEvents events(*video);
    plat::sdl::SdlFramePacer pacer(60.0);
    pacer.SetVsync(video->VsyncActive());

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    long run = 0;
    bool quit = false;
    while (!quit && (frames < 0 || run < frames)) {
        if (seconds >= 0 && std::chrono::duration<double>(Clock::now() - start).count() >= seconds) break;
        for (const plat::InputEvent& e : events.Poll()) {
            if (e.kind == plat::InputEvent::Kind::Quit) quit = true;
        }
        video->BeginFrame(plat::Color{0.96f, 0.94f, 0.90f, 1.0f});
        video->Present();
        if (firstFrame) {
            std::fflush(stdout);
            std::_Exit(0);
        }
        ++run;
        if (!unpaced) pacer.WaitForNextFrame(true);
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const double resident = bench::ResidentMiB();
    const std::string breakdown = maps ? bench::ResidentBreakdown("resident:") : "";
    std::printf("bare_loop: %ld frames in %.2f s (%.1f fps), renderer %s, vsync %s%s, resident memory %.1f MiB\n", run,
                elapsed, elapsed > 0 ? static_cast<double>(run) / elapsed : 0.0, video->RendererName().c_str(),
                pacer.VsyncTrusted() ? "on" : "off", unpaced ? ", unpaced" : "", resident);
    std::fputs(breakdown.c_str(), stdout);
    return 0;
}
