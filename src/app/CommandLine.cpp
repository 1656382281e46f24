/*
 * Turns the program's arguments into a settings struct in one pass from left to right, or into a
 * single error sentence at the first argument it cannot accept. Each argument is compared whole
 * with the known options, and an option that takes a value consumes the argument after it. Values
 * are checked for form and range here, so the caller can use the numbers and names as they come.
 * How options combine is not checked: main decides which of them wins. The usage text is written
 * by hand, so its defaults and ranges have to be changed along with the struct and the checks.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>

namespace qm {

namespace {
// Succeeds only when the whole string is one number that fits T. Blanks in front, a plus sign and
// trailing characters all fail, and a minus sign is accepted only when T is signed. On failure
// `out` may keep its old value, so callers must go by the result.
template <class T>
bool ParseInt(const std::string& s, T& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The error code catches text with no digits and numbers too large for T; the pointer check
    // catches leftovers: "12x" parses as 12 but stops at the x, one short of the end.
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::string CommandLine::Usage() {
    return "usage: quillmere [options]\n"
           "  --help                 show this text and exit\n"
           "  --version              print the version and exit\n"
           "  --headless             no window: draw with the software renderer into memory\n"
           "  --control              read JSON commands from standard input, one per line\n"
           "  --frames N             with --headless alone: run N frames, then quit (default 1)\n"
           "  --data-dir DIR         keep preferences and pictures in DIR\n"
           "  --seed N               seed of the random source (default 1)\n"
           "  --size WxH             screen size in pixels (default 540x960)\n"
           "  --clock YYYY-MM-DDTHH:MM:SS  start the virtual wall clock there (control mode)\n"
           "  --ads PROFILE          simulated ad network: fill, none, flaky or slow (default fill)\n"
           "  --autoplay N           a bot plays N games on the rules alone and prints statistics\n"
           "  --scene                with --autoplay: play them through the whole scene, as a\n"
           "                         player's moves (press, drag, release), headless\n"
           "  --bot NAME             the autoplay bot: search (plans the whole tray, default) or greedy\n"
           "  --replay FILE          play a recorded game (data folder's replays/), stopping where it differs\n"
           "  --speed X              with --replay in the window: play it X times as fast (default 1)\n"
           "  --seconds S            window mode: quit after S seconds (benchmarks)\n"
           "  --software             window mode: use the software renderer\n"
           "  --gpu                  window mode: draw through OpenGL even where the CPU draws it\n"
           "  --fps                  show frames per second in the window\n"
           "  --first-frame          quit at once when the first frame is shown, saving nothing\n"
           "                         (to time the start: the process ends at its first frame)\n"
           "keys:\n"
           "  1, 2, 3                pick up the shape in that tray slot and hold it over the board\n"
           "  arrows                 move the held shape one cell\n"
           "  Enter, Space           drop the held shape (it goes back to the tray where it does not fit)\n"
           "  R                      turn the held shape (rotate mode; entering it spends a rotation)\n"
           "  Tab                    move the focus between the buttons of a popup; Enter presses it\n"
           "  S                      open the statistics (during play, over the pause or the result)\n"
           "  Escape                 back: close the top popup, or ask whether to leave\n"
           "  mouse                  drag a shape from the tray onto the board; click buttons\n"
           "\n"
           "Without --headless the game needs a display (DISPLAY or WAYLAND_DISPLAY).\n"
           "\n"
           "exit status:\n"
           "  0  the game ended normally\n"
           "  1  it could not start: no display, no screen, SDL failed (or autoplay took no move)\n"
           "  2  a bad option or value\n"
           "  3  the data folder is a file or cannot be written\n"
           "  4  another copy of the game is already running on the same data folder\n"
           "  5  progress could not be saved (the disk is full or read-only, the folder is gone)\n"
           "  6  a replay could not be read, or the game did not play it as it was recorded\n";
}

// `args` must not include the program's name. A repeated option overwrites the earlier one, and
// `error` is written only on failure.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Captures the loop index by reference, so taking a value also moves the loop past it. The
        // value is taken even if it looks like an option: "--replay --fps" asks for a file named
        // "--fps".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later on the line still makes the whole
            // parse fail and no help is shown.
            c.help = true;
        } else if (a == "--version") {
            c.version = true;
        } else if (a == "--headless") {
            c.headless = true;
        } else if (a == "--control") {
            c.control = true;
        } else if (a == "--fps") {
            c.fps = true;
        } else if (a == "--scene") {
            c.autoplayScene = true;
        } else if (a == "--software") {
            c.software = true;
        } else if (a == "--gpu") {
            c.gpu = true;
        } else if (a == "--first-frame") {
            c.firstFrame = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // Zero is allowed: the headless loop then runs no frame and the game quits in order.
            if (!ParseInt(v, c.frames) || c.frames < 0) {
                error = "--frames takes a whole number of frames, 0 or more";
                return std::nullopt;
            }
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            c.seconds = std::strtod(v.c_str(), &end);
            // An empty value needs its own test, because strtod then stops at the terminator as if
            // all had been read. Writing !(x > 0) instead of x <= 0 also refuses "nan", and the
            // upper limit refuses "inf".
            if (v.empty() || *end != '\0' || !(c.seconds > 0) || c.seconds > 1e6) {
                error = "--seconds takes a number of seconds above 0";
                return std::nullopt;
            }
        } else if (a == "--replay") {
            if (!value(c.replay)) return std::nullopt;
            // An empty name is refused because an empty `replay` means that no replay was asked
            // for.
            if (c.replay.empty()) {
                error = "--replay needs a recorded game's file";
                return std::nullopt;
            }
        } else if (a == "--speed") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            c.speed = std::strtod(v.c_str(), &end);
            if (v.empty() || *end != '\0' || !(c.speed >= 0.1) || c.speed > 100) {
                error = "--speed takes a factor from 0.1 to 100";
                return std::nullopt;
            }
        } else if (a == "--bot") {
            if (!value(v)) return std::nullopt;
            if (v != "search" && v != "greedy") {
                error = "--bot takes search or greedy";
                return std::nullopt;
            }
            c.bot = v;
        } else if (a == "--autoplay") {
            if (!value(v)) return std::nullopt;
            // Counts below 1 would be lost otherwise: main starts the bot only for a positive
            // number, and -1 stands for not asked.
            if (!ParseInt(v, c.autoplay) || c.autoplay < 1) {
                error = "--autoplay takes a number of games, 1 or more";
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            if (!value(c.dataDir)) return std::nullopt;
            if (c.dataDir.empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            // The seed is unsigned, so "-1" fails to parse instead of wrapping to a huge number.
            if (!ParseInt(v, c.seed)) {
                error = "--seed takes a whole number, 0 or more";
                return std::nullopt;
            }
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            // For "540x960" the x is at 3, giving "540" and "960". The missing x must be tested
            // first, since npos + 1 wraps to 0. "540x" leaves an empty height and "540x960x2"
            // leaves "960x2"; ParseInt refuses both.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), c.width) || !ParseInt(v.substr(x + 1), c.height) ||
                c.width < 64 || c.height < 64 || c.width > 8192 || c.height > 8192) {
                error = "--size takes WxH in pixels, each 64 to 8192 (e.g. 540x960)";
                return std::nullopt;
            }
        } else if (a == "--clock") {
            if (!value(v)) return std::nullopt;
            auto t = plat::LocalDateTime::ParseIso(v);
            if (!t) {
                error = "--clock takes local time as YYYY-MM-DDTHH:MM:SS";
                return std::nullopt;
            }
            c.clock = *t;
            c.clockGiven = true;
        } else if (a == "--ads") {
            if (!value(c.ads)) return std::nullopt;
            // Checked here because main falls back to default ad settings for a profile it does
            // not find, so a misspelt name would pass unnoticed.
            if (c.ads != "fill" && c.ads != "none" && c.ads != "flaky" && c.ads != "slow") {
                error = "--ads takes fill, none, flaky or slow";
                return std::nullopt;
            }
        } else {
            // Plain words without dashes and the joined form "--frames=5" end here too.
            error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    return c;
}

}  // namespace qm
