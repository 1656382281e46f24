// kill -9 at random moments of scripted play (fixed seed): after each kill the store still
// parses, the best score and the stars never go down, the saved game brings back the board of the
// last move that completed (or of the move under way, when it finished before the kill), and no
// star is lost: a star cleared off the board is in the count and on the rotation meter of the
// restored game, even when the kill came while its flight to the meter was in the air. The moves
// prefer clearing starred lines, and each fresh store starts on two rows of stars.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "e2e/GameProcess.h"

namespace {

using Json = nlohmann::json;
using qmtest::BoardDigits;
using qmtest::FirstFit;
using qmtest::GameProcess;
using qmtest::TempDir;

// Stars of a `state`: on the board, and on the rotation meter (six a rotation; none are spent
// here).
int BoardStars(const Json& s) {
    int n = 0;
    for (const auto& col : s["board"]["cells"])
        for (const auto& c : col) n += c["star"].get<bool>() ? 1 : 0;
    return n;
}
int Meter(const Json& s) { return 6 * s["rotateCount"].get<int>() + s["rotateProgress"].get<int>(); }

// The placement that clears the most starred cells (the first fit when none clears a star), and
// how many it clears; -1 when no shape fits.
int StarFit(const Json& s, int& slot, int& col, int& row) {
    if (!FirstFit(s, slot, col, row)) return -1;
    const auto& cells = s["board"]["cells"];
    int best = 0;
    for (int k = 0; k < 3; ++k) {
        const Json& t = s["tray"][k];
        if (!t["present"].get<bool>() || t["placed"].get<bool>() || !t["appear"].get<bool>() || t["blocks"].empty()) continue;
        const int bx = t["blocks"][0]["x"], by = t["blocks"][0]["y"];
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 8; ++r) {
                bool filled[8][8] = {};
                for (int x = 0; x < 8; ++x)
                    for (int y = 0; y < 8; ++y) filled[x][y] = cells[x][y]["value"].get<int>() != 0;
                bool ok = true;
                for (const auto& b : t["blocks"]) {
                    const int x = c + b["x"].get<int>() - bx, y = r + b["y"].get<int>() - by;
                    ok = ok && x >= 0 && y >= 0 && x < 8 && y < 8 && !filled[x][y];
                    if (ok) filled[x][y] = true;
                }
                if (!ok) continue;
                int stars = 0;
                for (int x = 0; x < 8; ++x)
                    for (int y = 0; y < 8; ++y) {
                        bool fullCol = true, fullRow = true;
                        for (int i = 0; i < 8; ++i) fullCol = fullCol && filled[x][i], fullRow = fullRow && filled[i][y];
                        if ((fullCol || fullRow) && cells[x][y]["star"].get<bool>()) ++stars;
                    }
                if (stars > best) best = stars, slot = k, col = c, row = r;
            }
    }
    return best;
}

// A saved game whose two bottom rows hold seven starred blocks each, the last column free.
std::string StarRows() {
    Json board = Json::array();
    for (int x = 0; x < 8; ++x) board.push_back(x < 7 ? fmt::format("{}-{}-0-0-0-0-0-0", 101 + x % 5, 102 + x % 4) : "0-0-0-0-0-0-0-0");
    return Json{{"board", board}, {"tray", {0, 1, 2}}, {"rotateProgress", 0}, {"rotateCount", 0}, {"score", 0}}.dump();
}

Json ReadPrefs(const std::string& dir, bool& parses) {
    std::ifstream in(dir + "/prefs.json");
    parses = true;
    if (!in) return Json::object();  // not written yet
    std::stringstream ss;
    ss << in.rdbuf();
    Json j = Json::parse(ss.str(), nullptr, false);
    parses = !j.is_discarded() && j.is_object();
    return parses ? j : Json::object();
}

int Iterations() {
    const char* n = std::getenv("QM_KILL_ITERATIONS");
    return n ? std::atoi(n) : 100;  // a minute or two; QM_KILL_ITERATIONS=1000 for the long run
}

}  // namespace

TEST(KillDuringPlay, StoreAndSavedGameSurviveKillNine) {
    std::mt19937 rng(20261223);
    std::unique_ptr<TempDir> dir;
    int best = 0, stars = 0;
    std::string lastBoard;
    int lastScore = 0;
    int lastStars = -1, lastMeter = -1;  // board and counted stars, board stars and meter, before the kill
    bool inFlight = false;  // the last kill came during a drop
    int starClears = 0;     // kills that came during a move clearing stars, or right after it
    const int iterations = Iterations();
    for (int it = 0; it < iterations; ++it) {
        if (it % 8 == 0) {  // a fresh store now and then keeps the games short of their end
            dir = std::make_unique<TempDir>();
            std::ofstream(dir->path() + "/prefs.json") << Json{{"key_tutorial", 4}, {"key_save_game", StarRows()}}.dump();
            best = stars = 0;
            lastBoard.clear();
            lastStars = lastMeter = -1;
            inFlight = false;
        }
        GameProcess game({"--headless", "--control", "--data-dir", dir->path(), "--seed", std::to_string(it)});
        ASSERT_TRUE(game.Started());
        Json s = game.Send({{"cmd", "advance"}, {"seconds", 1}});
        s = game.Send({{"cmd", "state"}});
        ASSERT_TRUE(s.value("ok", false)) << "iteration " << it;
        const std::string restored = BoardDigits(s);
        if (!lastBoard.empty() && s["playing"].get<bool>() && restored != lastBoard) {
            // Only the move under way at the kill may have landed since: it was saved, or it
            // ended the game (the saved game is then cleared and this start is a new game).
            EXPECT_TRUE(inFlight) << "iteration " << it << ": the saved game is not the last move's board";
            const bool newGame = s["score"].get<int>() == 0 && restored == std::string(64, '0');
            if (!newGame) {
                EXPECT_GT(s["score"].get<int>(), lastScore) << "iteration " << it;
            }
        }
        const bool newGame = s["score"].get<int>() == 0 && BoardStars(s) == 0 && Meter(s) == 0;
        if (lastStars >= 0 && s["playing"].get<bool>() && !newGame) {
            // A star leaves the board only into the count and onto the meter, flight or no flight.
            EXPECT_GE(BoardStars(s) + s["star"].get<int>(), lastStars) << "iteration " << it << ": stars lost";
            EXPECT_GE(BoardStars(s) + Meter(s), lastMeter) << "iteration " << it << ": rotation progress lost";
        }
        lastBoard = restored;
        lastScore = s["score"].get<int>();
        inFlight = false;
        // One or two whole moves, then a kill at a random moment of the next one.
        const int moves = static_cast<int>(rng() % 3);
        for (int m = 0; m < moves; ++m) {
            int slot, col, row;
            if (StarFit(s, slot, col, row) < 0) break;
            Json a = game.Send({{"cmd", "drop"}, {"slot", slot}, {"col", col}, {"row", row}});
            ASSERT_TRUE(a.value("ok", false));
            game.Send({{"cmd", "advance"}, {"seconds", 2}});  // the star flights have landed
            s = game.Send({{"cmd", "state"}});
            if (!s["playing"].get<bool>()) {  // game over: its saved game is gone, the next start is a new game
                lastBoard.clear();
                break;
            }
            lastBoard = BoardDigits(s);
            lastScore = s["score"].get<int>();
        }
        int slot, col, row;
        const auto delay = std::chrono::microseconds(rng() % 20000);
        lastStars = s["playing"].get<bool>() ? BoardStars(s) + s["star"].get<int>() : -1;
        lastMeter = BoardStars(s) + Meter(s);
        const int clears = s["playing"].get<bool>() ? StarFit(s, slot, col, row) : -1;
        if (clears >= 0) {
            std::thread mover([&] { game.Send({{"cmd", "drop"}, {"slot", slot}, {"col", col}, {"row", row}}); });
            std::this_thread::sleep_for(delay);  // a real process: the kill lands at a real moment
            game.Kill(9);
            mover.join();
            inFlight = true;
            starClears += clears > 0 ? 1 : 0;
        } else {
            game.Kill(9);
        }
        bool parses = false;
        Json prefs = ReadPrefs(dir->path(), parses);
        ASSERT_TRUE(parses) << "iteration " << it << ": prefs.json does not parse";
        int nowBest = prefs.value("key_high_score", 0), nowStars = prefs.value("key_star_collect", 0);
        EXPECT_GE(nowBest, best) << "iteration " << it;
        EXPECT_GE(nowStars, stars) << "iteration " << it;
        best = nowBest;
        stars = nowStars;
    }
    RecordProperty("killsDuringStarClears", starClears);
    std::printf("kill rounds: %d, of them during or right after a move clearing stars: %d\n", iterations, starClears);
}
