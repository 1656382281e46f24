// Quillmere: the desktop app. Wires SDL's platform services into the game and runs one of the
// loops: the window, headless frames, or the automation interface on standard input/output.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <iostream>
#include <memory>
#include <string>

#include <fmt/format.h>

#if defined(__linux__)
#include <sys/stat.h>
#endif

#include "app/CommandLine.h"
#include "control/AutoPlayer.h"
#include "control/ControlSession.h"
#include "control/ReplayDriver.h"
#include "engine/Log.h"
#include "platform/DesktopNotifications.h"
#include "platform/DiskFileSystem.h"
#include "platform/HeapPolicy.h"
#include "platform/NullServices.h"
#include "platform/SimulatedAdNetwork.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlClipboard.h"
#include "platform/sdl/SdlContext.h"
#include "platform/sdl/SdlEvents.h"
#include "platform/sdl/SdlFramePacer.h"
#include "platform/sdl/SdlImageCodec.h"
#include "platform/sdl/SdlLinks.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlVideo.h"
#include "replay/Replay.h"
#include "scene/GameApp.h"
#include "ui/FpsOverlay.h"

namespace {

// This build's mark: the size and time of the program file, which any new build changes (and
// with it, maybe, the painted pictures). Empty where it cannot be read: nothing is kept then.
std::string BuildMark() {
#if defined(__linux__)
    struct stat st {};
    if (::stat("/proc/self/exe", &st) != 0) return {};
    return std::to_string(static_cast<long long>(st.st_size)) + "-" + std::to_string(static_cast<long long>(st.st_mtim.tv_sec)) +
           "." + std::to_string(static_cast<long long>(st.st_mtim.tv_nsec));
#else
    return {};
#endif
}

// Exit codes (listed in --help and the README).
constexpr int kExitCannotStart = 1;   // no display, SDL or the screen did not start, autoplay stuck
constexpr int kExitUsage = 2;         // a bad flag or value
constexpr int kExitDataFolder = 3;    // the data folder is a file or cannot be written
constexpr int kExitRunning = 4;       // another copy of the game runs on the same data folder
constexpr int kExitUnsaved = 5;       // progress could not be saved before the end
constexpr int kExitReplay = 6;        // a replay did not read, or did not play as recorded

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Takes the data folder for this process: a clear sentence and the exit code when it cannot.
int ClaimDataFolder(plat::DiskFileSystem& files) {
    std::string why;
    switch (files.ClaimFolder(&why)) {
        case plat::DiskFileSystem::Claim::Ok: return 0;
        case plat::DiskFileSystem::Claim::Taken:
            std::fprintf(stderr,
                         "quillmere: %s.\nClose it first, or give this copy a folder of its own with --data-dir.\n",
                         why.c_str());
            return kExitRunning;
        case plat::DiskFileSystem::Claim::Unusable: break;
    }
    std::fprintf(stderr, "quillmere: %s.\nNo progress could be saved there: choose a folder that can be written with --data-dir.\n",
                 why.c_str());
    return kExitDataFolder;
}

// The end of a run: what could not be saved is said, and the exit code tells it.
int Ended(qm::GameApp& app, int rc) {
    const eng::Prefs& prefs = app.prefs();
    if (!prefs.Failing()) return rc;
    std::fprintf(stderr, "quillmere: progress could not be saved to %s: %s\n", prefs.Path().c_str(),
                 prefs.Problem().c_str());
    return rc == 0 ? kExitUnsaved : rc;
}

std::string DefaultDataDir() {
    // An empty or relative XDG_DATA_HOME counts as unset (the data folder goes under
    // $HOME/.local/share); SDL would take it as it is and put the folder under / or wherever
    // the game was started from.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] != '/') unsetenv("XDG_DATA_HOME");
    char* p = SDL_GetPrefPath("Fernglow", "Quillmere");
    std::string dir = p ? p : "./quillmere-data";
    SDL_free(p);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

int RunControl(qm::GameApp& app, plat::VirtualWallClock* clock, plat::sdl::SdlVideo& video) {
    qm::ControlSession session(app, clock);
    session.onResize = [&video](int w, int h) { return video.Resize(w, h); };
    std::string line;
    while (!session.QuitRequested() && std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string answer = session.HandleLine(line);
        std::fwrite(answer.data(), 1, answer.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    app.Quit();  // end of input is an orderly quit
    return Ended(app, 0);
}

// With --first-frame the process ends as soon as a frame has been shown: start-up timing
// measures the process from its start to its first frame, with no teardown after it.
void EndAtFirstFrame(bool asked, bool presented) {
    if (!asked || !presented) return;
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

int RunHeadlessFrames(qm::GameApp& app, plat::VirtualWallClock* clock, long frames, bool firstFrame) {
    for (long i = 0; i < frames && !app.QuitRequested(); ++i) {
        if (clock) clock->Advance(1.0 / 60.0);
        app.Tick(1.0 / 60.0);
        EndAtFirstFrame(firstFrame, app.DrawIfNeeded());
    }
    app.Quit();
    return Ended(app, 0);
}

// A replay's end: what differed, or what was played. Its exit code.
int ReplayEnded(const qm::ReplayDriver& driver, const std::string& name) {
    if (driver.Failed()) {
        std::fprintf(stderr, "quillmere: %s\n", driver.Error().c_str());
        return kExitReplay;
    }
    if (!driver.Done()) {
        std::fprintf(stderr, "quillmere: %s: the replay was left after %d commands\n", name.c_str(), driver.Played());
        return 0;
    }
    std::printf("replay: %s: %d commands played as recorded, score %d\n", name.c_str(), driver.Played(), driver.Score());
    return 0;
}

int RunHeadlessReplay(qm::GameApp& app, plat::VirtualWallClock* clock, qm::ReplayDriver& driver, const std::string& name) {
    // Game time as the window would have it, frame by frame; the end of the game then shows for
    // two seconds. At most a day of game time.
    long after = -1;
    for (long i = 0; i < 60L * 86400 && !app.QuitRequested(); ++i) {
        driver.BeforeFrame();
        if (driver.Failed()) break;
        if (driver.Done() && after < 0) after = i;
        if (after >= 0 && i - after > 120) break;
        if (clock) clock->Advance(1.0 / 60.0);
        app.Tick(1.0 / 60.0);  // nothing looks at the frames: none is drawn
    }
    app.Quit();
    return Ended(app, ReplayEnded(driver, name));
}

int RunWindow(qm::GameApp& app, plat::sdl::SdlVideo& video, bool showFps, double quitAfter, bool firstFrame,
              qm::ReplayDriver* replay = nullptr, double speed = 1.0, const std::string& replayName = "") {
    plat::sdl::SdlEvents events(video);
    plat::sdl::SdlFramePacer pacer(60.0);
    pacer.SetVsync(video.VsyncActive());
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto fpsStart = last;
    const auto start = last;
    int drawn = 0;
    bool quit = false;
    // While the window has no focus or is minimised the game stands still: frames run with no
    // time passing (its decorative loops change nothing, so nothing is drawn), and input and the
    // return of focus still arrive.
    bool focused = true;
    bool paused = false;  // minimised, or sent to the background
    qm::FpsOverlay* overlay = showFps ? qm::FpsOverlay::Attach(app.scene()) : nullptr;
    while (!quit) {
        for (const auto& e : events.Poll()) {
            if (e.kind == plat::InputEvent::Kind::Quit) quit = true;
            if (e.kind == plat::InputEvent::Kind::Focus) focused = e.flag;
            if (e.kind == plat::InputEvent::Kind::Pause) paused = e.flag;
            app.Queue(e);
        }
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (replay) {
            replay->BeforeFrame();
            if (replay->Failed()) quit = true;
            // The end of the recorded game shows for two seconds, then the window closes.
            if (replay->Done() && quitAfter <= 0) quitAfter = std::chrono::duration<double>(now - start).count() + 2.0;
        }
        app.Tick(focused && !paused ? std::clamp(dt, 0.0, 0.1) * speed : 0.0);
        bool presented = app.DrawIfNeeded();
        EndAtFirstFrame(firstFrame, presented);
        if (presented) ++drawn;
        if (showFps && now - fpsStart >= std::chrono::seconds(1)) {
            std::string title = "Quillmere — " + std::to_string(drawn) + " frames drawn/s";
            SDL_SetWindowTitle(video.Window(), title.c_str());
            if (overlay) overlay->SetFramesPerSecond(drawn);
            drawn = 0;
            fpsStart = now;
        }
        if (app.QuitRequested()) quit = true;
        if (quitAfter > 0 && std::chrono::duration<double>(now - start).count() >= quitAfter) quit = true;
        pacer.WaitForNextFrame(presented);
    }
    app.Quit();
    return Ended(app, replay ? ReplayEnded(*replay, replayName) : 0);
}

// A recorded game read and played on the rules alone first: a file that does not read or does
// not match stops here, before any window opens. Its message, "" when it plays.
std::string CheckReplay(const std::string& path, qm::replay::Recording& rec) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fmt::format("{}: cannot be read ({})", path, std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!qm::replay::Parse(text.str(), path, rec, error)) return error;
    if (!rec.header.rules.empty() && rec.header.rules != qm::replay::RulesIdentity())
        std::fprintf(stderr, "quillmere: %s was recorded by %s with other shapes or dealing; it may stop early\n",
                     path.c_str(), rec.header.build.empty() ? "another build" : ("quillmere " + rec.header.build).c_str());
    if (!qm::replay::PlayOnRules(rec, path, error)) return error;
    return "";
}

// How fast the bot's games went after `wall` real seconds, for the progress line: games a second
// and, where games were played in game time (through the scene), game seconds per real one.
std::string Pace(const qm::AutoPlayStats& st, double wall) {
    if (wall <= 0) return "";
    char pace[96];
    int n = std::snprintf(pace, sizeof pace, ", %.1f games/s", static_cast<double>(st.games) / wall);
    if (st.virtualSeconds > 0 && n > 0 && n < static_cast<int>(sizeof pace)) {
        std::snprintf(pace + n, sizeof pace - static_cast<std::size_t>(n), ", %.0f x real time", st.virtualSeconds / wall);
    }
    return pace;
}

// The JSON line, with realTimeFactor (game seconds per real one) where there was game time.
std::string StatsLine(const qm::AutoPlayStats& st, double wall) {
    nlohmann::json json = st.ToJson(wall);
    if (st.virtualSeconds > 0 && wall > 0) json["realTimeFactor"] = st.virtualSeconds / wall;
    return json.dump();
}

// The bot plays cl.autoplay games on the rules alone: no scene, no sprites, no clock.
int RunAutoplayOnRules(const qm::CommandLine& cl) {
    const auto start = std::chrono::steady_clock::now();
    auto wall = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    qm::AutoPlayStats stats;
    qm::AutoBot kind = qm::AutoBot::Search;
    qm::ParseAutoBot(cl.bot, kind);
    bool ok = qm::PlayOnRules(
        cl.autoplay, cl.seed, stats,
        [&](const qm::AutoPlayStats& st) {
            if (st.games % 100 == 0 || st.games == cl.autoplay)
                std::fprintf(stderr, "autoplay: game %ld/%ld, mean %.1f, %ld moves, %.1f s%s\n", st.games, cl.autoplay,
                             st.MeanScore(), st.moves, wall(), Pace(st, wall()).c_str());
        },
        kind);
    std::string line = StatsLine(stats, wall());
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    if (!ok) std::fprintf(stderr, "quillmere: autoplay stopped: the game took no move\n");
    return ok ? 0 : kExitCannotStart;
}

// With --scene the bot plays cl.autoplay games through the whole scene with no window, no sound
// and no drawing, in virtual time; the store stays in memory unless --data names a folder.
int RunAutoplay(const qm::CommandLine& cl) {
    if (!cl.autoplayScene) return RunAutoplayOnRules(cl);
    plat::Services services;
    if (!cl.dataDir.empty()) {
        auto files = std::make_unique<plat::DiskFileSystem>(cl.dataDir);
        if (int rc = ClaimDataFolder(*files)) return rc;
        services.SetFiles(std::move(files));
    }
    auto clock = std::make_unique<plat::VirtualWallClock>(cl.clock);
    plat::VirtualWallClock* clockPtr = clock.get();
    services.SetWallClock(std::move(clock));
    qm::AutoPlayer::SkipTutorial(services.files(), services.files().DataDir() + "/prefs.json");
    qm::GameOptions options;
    options.seed = cl.seed;
    options.build = QM_VERSION;
    options.skipDrawing = true;
    options.syncClock = SteadySeconds;  // as fast as it can: syncs go by the real clock
    options.backgroundSaves = !cl.dataDir.empty();  // no game waits for the disk
    qm::GameApp app(services, options);
    // The bot makes thousands of moves a real second: the store writes its newest state at most
    // 60 times a real second, as a window would, so a kill loses at most the last 1/60 s of play.
    app.prefs().WriteAtMostEvery(1.0 / 60);
    app.Start();
    qm::ControlSession session(app, clockPtr);
    qm::AutoBot kind = qm::AutoBot::Search;
    qm::ParseAutoBot(cl.bot, kind);
    qm::AutoPlayer bot(session, clockPtr, kind);
    const auto start = std::chrono::steady_clock::now();
    auto wall = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    bool ok = bot.Play(cl.autoplay, [&](const qm::AutoPlayStats& st) {
        std::fprintf(stderr, "autoplay: game %ld/%ld score %ld, mean %.1f, %ld moves, %.1f s%s\n", st.games,
                     cl.autoplay, st.scores.back(), st.MeanScore(), st.moves, wall(), Pace(st, wall()).c_str());
    });
    app.Quit();
    std::string line = StatsLine(bot.Stats(), wall());
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    if (!ok) std::fprintf(stderr, "quillmere: autoplay stopped: the game took no move\n");
    return Ended(app, ok ? 0 : kExitCannotStart);
}

}  // namespace

int main(int argc, char** argv) {
    plat::TuneHeap();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = qm::CommandLine::Parse(args, error);
    if (!parsed) {
        std::fprintf(stderr, "quillmere: %s\n\n%s", error.c_str(), qm::CommandLine::Usage().c_str());
        return kExitUsage;
    }
    qm::CommandLine cl = *parsed;
    if (cl.help) {
        std::fputs(qm::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("quillmere %s\n", QM_VERSION);  // project(VERSION) in CMakeLists.txt
        return 0;
    }
    if (cl.autoplay > 0) return RunAutoplay(cl);
    qm::replay::Recording recording;
    if (!cl.replay.empty()) {
        const std::string problem = CheckReplay(cl.replay, recording);
        if (!problem.empty()) {
            std::fprintf(stderr, "quillmere: %s\n", problem.c_str());
            return kExitReplay;
        }
    }
    bool headless = cl.headless;
    // Without a display SDL would pick a driver that shows nothing and run unseen for ever.
    if (!headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        std::fprintf(stderr,
                     "quillmere: there is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "Without a display, run it with --headless: quillmere --headless --control\n");
        return kExitCannotStart;
    }
    // The data folder is claimed before anything is shown: a second copy stops here.
    std::unique_ptr<plat::FileSystem> files;
    if (!cl.replay.empty()) {
        // A replay plays in a store of its own in memory: the player's saved game, best and
        // recordings are not touched.
        auto memory = std::make_unique<plat::MemoryFileSystem>();
        memory->files[memory->DataDir() + "/prefs.json"] = qm::ReplayDriver::StartPrefs(recording.header).dump();
        files = std::move(memory);
    } else if (!cl.dataDir.empty()) {
        auto disk = std::make_unique<plat::DiskFileSystem>(cl.dataDir);
        if (int rc = ClaimDataFolder(*disk)) return rc;
        files = std::move(disk);
    }

    plat::sdl::SdlContext sdl;
    if (!sdl.Ok()) {
        std::fprintf(stderr, "quillmere: SDL did not start: %s\n", sdl.Error().c_str());
        return kExitCannotStart;
    }
    if (!files) {  // the platform's own folder needs SDL to be named
        auto disk = std::make_unique<plat::DiskFileSystem>(DefaultDataDir());
        if (int rc = ClaimDataFolder(*disk)) return rc;
        files = std::move(disk);
    }
    plat::sdl::SdlVideo::Options vo;
    vo.headless = headless;
    vo.width = cl.width;
    vo.height = cl.height;
    vo.software = cl.software;
    vo.forceGpu = cl.gpu;
    auto video = plat::sdl::SdlVideo::Create(vo, &error);
    if (!video) {
        if (headless) {
            std::fprintf(stderr, "quillmere: no screen: %s\n", error.c_str());
        } else {
            std::fprintf(stderr,
                         "quillmere: cannot open a window (%s).\n"
                         "Without a display, run it with --headless: quillmere --headless --control\n",
                         error.c_str());
        }
        return kExitCannotStart;
    }
    if (!headless) {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
            std::fprintf(stderr,
                         "quillmere: the video driver \"%s\" shows no window.\n"
                         "Without a display, run it with --headless: quillmere --headless --control\n",
                         driver);
            return kExitCannotStart;
        }
    }
    plat::sdl::SdlVideo* videoPtr = video.get();
    // Declared after the SDL context, so every service is gone before SDL shuts down.
    plat::Services services;
    services.SetFiles(std::move(files));
    // Reminders land in notifications.json in the data folder (a desktop cannot schedule them).
    services.SetNotifications(std::make_unique<plat::DesktopNotifications>(services));
    services.SetRenderer(std::move(video));
    services.SetText(std::make_unique<plat::sdl::SdlText>(*videoPtr));
    plat::sdl::SdlAudio::Options ao;
    ao.dummyDriver = headless;
    services.SetAudio(std::make_unique<plat::sdl::SdlAudio>(ao));
    services.SetImages(std::make_unique<plat::sdl::SdlImageCodec>());
    services.SetLinks(std::make_unique<plat::sdl::SdlLinks>());
    services.SetClipboard(std::make_unique<plat::sdl::SdlClipboard>());
    // Test ads from the simulated network, behaving as --ads asks.
    auto adSettings = plat::AdSettings::Profile(cl.ads).value_or(plat::AdSettings{});
    services.SetAds(std::make_unique<plat::SimulatedAdNetwork>(adSettings));
    plat::VirtualWallClock* virtualClock = nullptr;
    if (headless || cl.control) {
        auto clock = std::make_unique<plat::VirtualWallClock>(cl.clock);
        virtualClock = clock.get();
        services.SetWallClock(std::move(clock));
    } else {
        services.SetWallClock(std::make_unique<plat::SystemWallClock>());
    }

    qm::GameOptions options;
    options.seed = cl.replay.empty() ? cl.seed : recording.header.seed;
    options.build = QM_VERSION;
    options.recordGames = cl.replay.empty();
    options.drawAhead = true;  // the first frame follows the start at once
    options.backgroundSaves = true;  // no frame waits for the disk
    if (!headless && !cl.control) options.syncClock = SteadySeconds;  // virtual runs sync in game time
    options.artVersion = BuildMark();  // the next start shows the first screen without painting it
    qm::GameApp app(services, options);
    app.Start();

    int rc;
    if (!cl.replay.empty()) {
        qm::ReplayDriver::SeedScene(app, recording.header);
        qm::ReplayDriver driver(app, recording, cl.replay);
        rc = headless ? RunHeadlessReplay(app, virtualClock, driver, cl.replay)
                      : RunWindow(app, *videoPtr, cl.fps, cl.seconds, false, &driver, cl.speed, cl.replay);
    } else if (cl.control) {
        rc = RunControl(app, virtualClock, *videoPtr);
    } else if (headless) {
        rc = RunHeadlessFrames(app, virtualClock, cl.frames, cl.firstFrame);
    } else {
        rc = RunWindow(app, *videoPtr, cl.fps, cl.seconds, cl.firstFrame);
    }
    return rc;
}
