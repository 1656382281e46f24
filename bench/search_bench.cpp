// The move search against the plain one-shape pick, on the same positions in the same run.
// Positions come from seeded games played here on masks with the game's templates and its
// dealing (score bands, the first slot always fits, one large shape at most): every tray from
// the fourth on, as the search bot met it, is a mid-game position.
//   search_bench [--games N] [--seconds S] [--passes N] [--seed S] [--max-moves N]
// Prints, one line each: the positions, the searches per second on one core, the plain picks
// per second, and the scores both bots reach in these games. --passes times a fixed number of
// passes over the positions instead of a time, so that two builds timed from outside do the
// same work.
#include <algorithm>
#include <array>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "rules/ShapeTemplates.h"
#include "search/MoveSearch.h"

namespace {

using namespace qm::search;

struct Position {
    Mask board = 0;
    std::array<Piece, 3> tray;
};

std::vector<Piece> Templates() {
    std::vector<Piece> out;
    for (const auto& t : qm::ShapeTemplates::Normal()) {
        std::vector<std::pair<int, int>> cells;
        for (const auto& b : qm::ShapeTemplates::Parse(t.picture)) cells.emplace_back(b.x, b.y);
        out.push_back(Piece::FromCells(cells));
    }
    return out;
}

// A tray as the game deals one: the templates allowed at this score, one large at most, the
// first slot tested against the board (entry 0 after eleven misses).
std::array<Piece, 3> Deal(const std::vector<Piece>& all, long score, Mask board, std::mt19937_64& rng) {
    const int n = static_cast<int>(all.size());
    const int allowed = score <= 300 ? n - 7 : score <= 500 ? n - 4 : score <= 800 ? n - 2 : n;
    std::array<Piece, 3> tray;
    bool large = false;
    int failures = 0;
    for (int slot = 0; slot < 3;) {
        int index = static_cast<int>(rng() % static_cast<unsigned>(allowed));
        if (failures >= 11) index = 0;
        const bool isLarge = index == 3 || index == 4;
        if (slot == 0) {
            if (!all[static_cast<std::size_t>(index)].Fits(board)) {
                ++failures;
                continue;
            }
        } else if (large && isLarge) {
            continue;
        }
        large = large || isLarge;
        tray[static_cast<std::size_t>(slot++)] = all[static_cast<std::size_t>(index)];
    }
    return tray;
}

struct Game {
    long score = 0, moves = 0;
};

// One game: `search` decides with the whole tray, else the plain pick; each decision makes only
// its first placement, then the bot looks again.
Game Play(const std::vector<Piece>& all, bool useSearch, std::uint64_t seed, long maxMoves, std::vector<Position>* keep) {
    std::mt19937_64 rng(seed);
    MoveSearch search;
    Game g;
    Mask board = 0;
    int trays = 0;
    for (;;) {
        std::array<Piece, 3> tray = Deal(all, g.score, board, rng);
        if (++trays >= 4 && keep) keep->push_back({board, tray});
        for (int left = 3; left > 0; --left) {
            Plan p = useSearch ? search.Best(board, tray) : search.Greedy(board, tray);
            if (!p.Found()) return g;
            const Step& s = p.step[0];
            Piece& piece = tray[static_cast<std::size_t>(s.slot)];
            Mask placed = board | piece.At(BitOf(s.col, s.row));
            Lines l = FullLines(placed);
            board = placed & ~l.cells;
            g.score += PlacementPoints(piece.blocks, l.count);
            piece = Piece{};
            if (++g.moves >= maxMoves) return g;
        }
    }
}

double Median(std::vector<long> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? static_cast<double>(v[n / 2]) : (static_cast<double>(v[n / 2 - 1]) + static_cast<double>(v[n / 2])) / 2.0;
}

// This thread's processor time in seconds: a shared machine's other work does not count.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Calls of `pick` a second of processor time, over the positions again and again for `seconds`
// (or `passes` times over them, when that is above 0).
template <class F>
double PerSecond(const std::vector<Position>& positions, double seconds, long passes, F&& pick, long& sink) {
    long count = 0, done = 0;
    const double start = ThreadSeconds();
    double elapsed = 0;
    do {
        for (const Position& p : positions) sink += pick(p);
        count += static_cast<long>(positions.size());
        elapsed = ThreadSeconds() - start;
    } while (passes > 0 ? ++done < passes : elapsed < seconds);
    return static_cast<double>(count) / elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    long games = 30, maxMoves = 3000, passes = 0;
    double seconds = 2.0;
    std::uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--games")) games = std::atol(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seconds")) seconds = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--passes")) passes = std::atol(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seed")) seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (!std::strcmp(argv[i], "--max-moves")) maxMoves = std::atol(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: search_bench [--games N] [--seconds S] [--passes N] [--seed S] [--max-moves N]\n");
            return 2;
        }
    }
    const std::vector<Piece> all = Templates();
    // Mid-game positions from both bots' games: the plain pick leaves fuller boards than the
    // search does.
    std::vector<Position> fromSearch, fromGreedy;
    std::vector<long> searchScores, greedyScores;
    long searchMoves = 0, greedyMoves = 0, capped = 0;
    for (long g = 0; g < games; ++g) {
        Game s = Play(all, true, seed + static_cast<std::uint64_t>(g), maxMoves, &fromSearch);
        Game p = Play(all, false, seed + static_cast<std::uint64_t>(g), maxMoves, &fromGreedy);
        searchScores.push_back(s.score);
        greedyScores.push_back(p.score);
        searchMoves += s.moves;
        greedyMoves += p.moves;
        capped += s.moves >= maxMoves;
    }
    std::printf("games (%ld each, at most %ld moves): search mean %.0f median %.0f, %.1f moves a game (%ld stopped at the cap); "
                "greedy mean %.0f median %.0f, %.1f moves a game\n",
                games, maxMoves, static_cast<double>(std::accumulate(searchScores.begin(), searchScores.end(), 0L)) / static_cast<double>(games),
                Median(searchScores), static_cast<double>(searchMoves) / static_cast<double>(games), capped,
                static_cast<double>(std::accumulate(greedyScores.begin(), greedyScores.end(), 0L)) / static_cast<double>(games),
                Median(greedyScores), static_cast<double>(greedyMoves) / static_cast<double>(games));
    long sink = 0;
    for (auto* set : {&fromGreedy, &fromSearch}) {
        std::vector<Position>& positions = *set;
        // At most 2000 positions, spread over all the games.
        if (positions.size() > 2000) {
            std::vector<Position> spread;
            for (std::size_t i = 0; i < 2000; ++i) spread.push_back(positions[i * positions.size() / 2000]);
            positions.swap(spread);
        }
        if (positions.empty()) continue;
        double taken = 0;
        for (const Position& p : positions) taken += Count(p.board);
        MoveSearch search;
        long leaves = 0;
        for (const Position& p : positions) {
            search.Best(p.board, p.tray);
            leaves += search.Leaves();
        }
        const double full = PerSecond(positions, seconds, passes, [&](const Position& p) { return search.Best(p.board, p.tray).value; }, sink);
        const double plain = PerSecond(positions, seconds, passes, [&](const Position& p) { return search.Greedy(p.board, p.tray).value; }, sink);
        const double n = static_cast<double>(positions.size());
        std::printf("%s games' positions: %zu mid-game trays, %.1f taken cells on average, %.0f boards weighed a search\n",
                    set == &fromGreedy ? "greedy" : "search", positions.size(), taken / n, static_cast<double>(leaves) / n);
        std::printf("  search: %.0f full three-shape searches/s on one core (%.1f us each)\n", full, 1e6 / full);
        std::printf("  greedy: %.0f one-shape picks/s on one core (%.2f us each); search/greedy time ratio %.1f\n", plain, 1e6 / plain,
                    plain / full);
    }
    return sink == 42 ? 1 : 0;
}
