#pragma once
// The game's command line: flags, their values and the usage text.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/WallClock.h"

namespace qm {

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool control = false;
    bool fps = false;
    bool software = false;
    bool gpu = false;       ///< window: OpenGL even when it is a software one (llvmpipe)
    bool firstFrame = false;  ///< quit at once when the first frame is shown (start-up timing)
    long frames = 1;
    double seconds = 0;       ///< window mode: quit after this many seconds (0 = never)
    long autoplay = -1;       ///< games to play, -1 when not asked
    bool autoplayScene = false;  ///< --autoplay through the whole scene instead of the rules alone
    std::string bot = "search";  ///< how the autoplay bot picks: "search" or "greedy"
    std::string dataDir;      ///< empty: the platform's data folder
    std::uint64_t seed = 1;
    int width = 540, height = 960;
    plat::LocalDateTime clock{2026, 1, 1, 12, 0, 0};
    bool clockGiven = false;
    std::string ads = "fill";
    std::string replay;       ///< a recorded game to play back; empty when not asked
    double speed = 1;         ///< --replay in the window: game time runs this many times faster

    /// Parses argv; on a bad flag or value returns nullopt and sets `error`.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    /// The usage text.
    static std::string Usage();
};

}  // namespace qm
