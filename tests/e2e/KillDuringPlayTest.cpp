// kill -9 at random moments of scripted play (fixed seed): after each kill the store still
// parses, the best score and the stars never go down, and the saved game brings back the board
// of the last move that completed (or of the move under way, when it finished before the kill).
#include <gtest/gtest.h>

#include <chrono>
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
    bool inFlight = false;  // the last kill came during a drop
    const int iterations = Iterations();
    for (int it = 0; it < iterations; ++it) {
        if (it % 8 == 0) {  // a fresh store now and then keeps the games short of their end
            dir = std::make_unique<TempDir>();
            std::ofstream(dir->path() + "/prefs.json") << R"({"key_tutorial":4})";
            best = stars = 0;
            lastBoard.clear();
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
        lastBoard = restored;
        lastScore = s["score"].get<int>();
        inFlight = false;
        // One or two whole moves, then a kill at a random moment of the next one.
        const int moves = static_cast<int>(rng() % 3);
        for (int m = 0; m < moves; ++m) {
            int slot, col, row;
            if (!FirstFit(s, slot, col, row)) break;
            Json a = game.Send({{"cmd", "drop"}, {"slot", slot}, {"col", col}, {"row", row}});
            ASSERT_TRUE(a.value("ok", false));
            game.Send({{"cmd", "advance"}, {"seconds", 1}});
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
        if (s["playing"].get<bool>() && FirstFit(s, slot, col, row)) {
            std::thread mover([&] { game.Send({{"cmd", "drop"}, {"slot", slot}, {"col", col}, {"row", row}}); });
            std::this_thread::sleep_for(delay);  // a real process: the kill lands at a real moment
            game.Kill(9);
            mover.join();
            inFlight = true;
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
}
