// Plays games with the bots and draws what dealing does to them: the distribution of final scores
// and how many lines each clear took, as one PNG a bot, so a change to the tray dealing can be
// seen.
//   balance [--games N] [--seed S] [--bot greedy|search|both] [--out FILE.png] [--scene]
// Each bot plays N games from the same seed, on the rules alone; --scene plays them through the
// whole scene instead. Each bot's statistics line (as `quillmere
// --autoplay` prints it) goes to stdout, then a table of both side by side: mean and median
// score, moves a game, games a second. With both bots the charts go to FILE-greedy.png and
// FILE-search.png.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "PixelFont.h"
#include "control/AutoPlayer.h"
#include "platform/Services.h"
#include "platform/WallClock.h"
#include "platform/sdl/SdlImageCodec.h"
#include "scene/GameApp.h"
#include "scene/Paint.h"

namespace {

using qm::Paint;

struct Options {
    long games = 100;
    std::uint64_t seed = 1;
    std::string out = "balance.png";
    std::vector<qm::AutoBot> bots{qm::AutoBot::Greedy, qm::AutoBot::Search};
    bool scene = false;
};

// Accepts the text only if strtoll consumed all of it and at least one digit was found, so "12x"
// and "" both fail. On failure `value` is left as it was.
bool ParseNumber(const char* text, long long min, long long& value) {
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (!end || *end != '\0' || end == text || v < min) return false;
    value = v;
    return true;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        long long v = 0;
        qm::AutoBot bot{};
        if (a == "--scene") {
            o.scene = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* next = argv[++i];
        if (a == "--games" && ParseNumber(next, 1, v)) o.games = static_cast<long>(v);
        else if (a == "--seed" && ParseNumber(next, 0, v)) o.seed = static_cast<std::uint64_t>(v);
        else if (a == "--out" && *next) o.out = next;
        else if (a == "--bot" && std::string(next) == "both") o.bots = {qm::AutoBot::Greedy, qm::AutoBot::Search};
        else if (a == "--bot" && qm::ParseAutoBot(next, bot)) o.bots = {bot};
        else return false;
    }
    return true;
}

// A round bin width that splits 0..max into at most `bins` bins.
long NiceStep(long max, int bins) {
    // Tries 1, 2, 5, 10, 20, 50 and so on. Scores from 0 to max fill max / step + 1 bins, hence
    // the strict comparison: for max 1000 and 24 bins, 20 gives 50 and is too fine, while 50 gives
    // 20 and is returned, making 21 bins.
    long step = 1;
    for (;;)
        for (long m : {1L, 2L, 5L}) {
            if (max / (step * m) < bins) return step * m;
            if (m == 5) step *= 10;
        }
}

const eng::Color kInk = eng::Hex(0xE8ECF8);
const eng::Color kDim = eng::Hex(0x8C96B8);

// A bar chart in the box (x, y, w, h): one bar per count, labelled below with `labels` (every
// `labelEvery`-th shown) and its count above.
void Bars(Paint& p, int x, int y, int w, int h, const std::vector<long>& counts, const std::vector<std::string>& labels,
          int labelEvery, eng::Color color, const std::string& title, const std::string& axis) {
    balance::DrawText(p, title, x, y, 3, kInk);
    const int top = y + 40, bottom = y + h - 40;
    // At least 1, so that a chart whose counts are all zero doesn't divide by zero. `counts`
    // itself must not be empty, because the maximum is dereferenced and the slot width divides by
    // its size.
    const long most = std::max<long>(1, *std::max_element(counts.begin(), counts.end()));
    const float slot = static_cast<float>(w) / static_cast<float>(counts.size());
    p.FillRect({static_cast<float>(x), static_cast<float>(bottom), static_cast<float>(w), 2}, Paint::Brush::Solid(kDim));
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const float bx = x + slot * static_cast<float>(i);
        // The 20 pixels held back leave room for the count above the tallest bar.
        const float bh = static_cast<float>(bottom - top - 20) * static_cast<float>(counts[i]) / static_cast<float>(most);
        if (counts[i] > 0) {
            p.FillRoundRect({bx + slot * 0.1f, bottom - bh, slot * 0.8f, bh}, std::min(4.f, slot * 0.2f), Paint::Brush::Solid(color));
            std::string n = std::to_string(counts[i]);
            int nw = balance::TextWidth(n, 2);
            // A count may overhang its slot by just under 8 pixels in total; a wider one is left
            // out.
            if (nw < slot + 8) balance::DrawText(p, n, static_cast<int>(bx + slot / 2) - nw / 2, static_cast<int>(bottom - bh) - 18, 2, kInk);
        }
        if (i % static_cast<std::size_t>(labelEvery) == 0) {
            int lw = balance::TextWidth(labels[i], 2);
            balance::DrawText(p, labels[i], static_cast<int>(bx + slot / 2) - lw / 2, bottom + 8, 2, kDim);
        }
    }
    balance::DrawText(p, axis, x + w - balance::TextWidth(axis, 2), bottom + 26, 2, kDim);
}

// One bot's games in a fresh game of its own, on the rules or through the scene; false when it
// stopped.
bool PlayGames(const Options& o, qm::AutoBot kind, qm::AutoPlayStats& stats, double& seconds) {
    auto progress = [&](const qm::AutoPlayStats& st) {
        if (st.games % 10 == 0 || st.games == o.games)
            std::fprintf(stderr, "balance: %s bot, %ld/%ld games\n", qm::AutoBotName(kind), st.games, o.games);
    };
    if (!o.scene) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = qm::PlayOnRules(o.games, o.seed, stats, progress, kind);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return ok && !stats.scores.empty();
    }
    // Through the whole scene, as a player's presses and drags (slower).
    plat::Services services;
    auto clock = std::make_unique<plat::VirtualWallClock>();
    plat::VirtualWallClock* clockPtr = clock.get();
    services.SetWallClock(std::move(clock));
    qm::AutoPlayer::SkipTutorial(services.files(), services.files().DataDir() + "/prefs.json");
    qm::GameOptions options;
    options.seed = o.seed;
    options.skipDrawing = true;
    qm::GameApp app(services, options);
    app.Start();
    qm::ControlSession session(app, clockPtr);
    qm::AutoPlayer bot(session, clockPtr, kind);
    const auto start = std::chrono::steady_clock::now();
    bool ok = bot.Play(o.games, progress);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    app.Quit();
    stats = bot.Stats();
    return ok && !stats.scores.empty();
}

// The charts of one bot's games.
bool Draw(const Options& o, const qm::AutoPlayStats& st, const std::string& out) {
    // Scores in round bins from 0 to the best game.
    const int kMaxBins = 24;
    const long step = NiceStep(st.MaxScore(), kMaxBins);
    std::vector<long> scoreBins(static_cast<std::size_t>(st.MaxScore() / step + 1), 0);
    for (long s : st.scores) ++scoreBins[static_cast<std::size_t>(s / step)];
    std::vector<std::string> scoreLabels;
    for (std::size_t i = 0; i < scoreBins.size(); ++i) scoreLabels.push_back(std::to_string(static_cast<long>(i) * step));

    // Clears of 1, 2, ... lines (the histogram's entry 0 is never used).
    std::vector<long> lines(st.linesPerClearHistogram.begin() + (st.linesPerClearHistogram.empty() ? 0 : 1),
                            st.linesPerClearHistogram.end());
    if (lines.empty()) lines.push_back(0);
    std::vector<std::string> lineLabels;
    for (std::size_t i = 0; i < lines.size(); ++i) lineLabels.push_back(std::to_string(i + 1));

    plat::Bitmap bmp(1200, 900);
    Paint p(bmp);
    p.Clear(eng::Hex(0x1B2340));
    Bars(p, 40, 30, 1120, 470, scoreBins, scoreLabels, scoreBins.size() > 12 ? 2 : 1, eng::Hex(0x56B4E9),
         fmt::format("{} BOT, {} GAMES, SEED {}: MEAN {:.0f}, MEDIAN {:.0f}, MAX {}",
                     st.bot == qm::AutoBot::Search ? "SEARCH" : "GREEDY", st.games, o.seed, st.MeanScore(), st.MedianScore(),
                     st.MaxScore()),
         fmt::format("FINAL SCORE, BINS OF {}", step));
    Bars(p, 40, 540, 1120, 330, lines, lineLabels, 1, eng::Hex(0xE69F00),
         fmt::format("LINES PER CLEAR: {} CLEARS IN {} MOVES, MEAN {:.2f}", st.clears, st.moves, st.LinesPerClear()),
         "LINES CLEARED AT ONCE");

    plat::sdl::SdlImageCodec codec;
    if (!codec.SavePng(out, bmp)) {
        std::fprintf(stderr, "balance: cannot write %s\n", out.c_str());
        return false;
    }
    std::fprintf(stderr, "balance: wrote %s\n", out.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: balance [--games N] [--seed S] [--bot greedy|search|both] [--out FILE.png] [--scene]\n");
        return 2;
    }
    std::vector<qm::AutoPlayStats> all;
    std::vector<double> seconds;
    bool ok = true;
    for (qm::AutoBot kind : o.bots) {
        qm::AutoPlayStats st;
        double s = 0;
        if (!PlayGames(o, kind, st, s)) {
            std::fprintf(stderr, "balance: the %s bot stopped: the game took no move\n", qm::AutoBotName(kind));
            ok = false;
        }
        nlohmann::json line = st.ToJson(s);
        if (st.virtualSeconds > 0 && s > 0) line["realTimeFactor"] = st.virtualSeconds / s;
        std::printf("%s\n", line.dump().c_str());
        all.push_back(st);
        seconds.push_back(s);
    }
    std::printf("\n%-8s %8s %12s %12s %14s %14s\n", "bot", "games", "mean score", "median", "moves a game", "games a second");
    for (std::size_t i = 0; i < all.size(); ++i) {
        const qm::AutoPlayStats& st = all[i];
        const double games = static_cast<double>(std::max<long>(1, st.games));
        std::printf("%-8s %8ld %12.0f %12.0f %14.1f %14.2f\n", qm::AutoBotName(st.bot), st.games, st.MeanScore(), st.MedianScore(),
                    static_cast<double>(st.moves) / games, seconds[i] > 0 ? static_cast<double>(st.games) / seconds[i] : 0.0);
    }
    if (!ok) return 1;
    for (const qm::AutoPlayStats& st : all) {
        std::string out = o.out;
        if (all.size() > 1) {
            std::size_t dot = out.rfind('.');
            std::string stem = dot == std::string::npos ? out : out.substr(0, dot);
            std::string ext = dot == std::string::npos ? "" : out.substr(dot);
            out = stem + "-" + qm::AutoBotName(st.bot) + ext;
        }
        if (!Draw(o, st, out)) return 1;
    }
    return 0;
}
