// The real binary: a daily game killed in the middle comes back where it was, deals on as the
// uninterrupted game does, and the normal game the app starts on is untouched by it.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>

#include "common/FirstFit.h"
#include "e2e/GameProcess.h"

using nlohmann::json;
using qmtest::GameProcess;
using qmtest::TempDir;

namespace {

std::vector<std::string> Args(const TempDir& dir) {
    return {"--headless", "--control", "--data-dir", dir.path(), "--clock", "2026-05-20T21:00:00"};
}

// The cells, the tray and the score of a state answer.
json Game(const json& st) {
    json tray = json::array();
    for (const json& t : st["tray"]) tray.push_back(t["placed"].get<bool>() ? -1 : t["id"].get<int>());
    return {{"cells", qmtest::BoardDigits(st)}, {"tray", tray}, {"score", st["score"]}};
}

void Prefs(const TempDir& dir) { std::ofstream(dir.path() + "/prefs.json") << R"({"key_tutorial":4})"; }

}  // namespace

TEST(DailyE2E, AKilledDailyGameResumesAndDealsOnAsIfUninterrupted) {
    constexpr int kMoves = 8;
    // Uninterrupted.
    TempDir whole;
    Prefs(whole);
    json expected;
    {
        GameProcess game(Args(whole));
        ASSERT_TRUE(game.Started());
        auto send = [&](const json& r) { return game.Send(r); };
        ASSERT_EQ(game.Send({{"cmd", "daily"}})["ok"], true);
        for (int i = 0; i < kMoves; ++i) ASSERT_TRUE(qmtest::DropFirstFit(send)) << i;
        expected = Game(game.Send({{"cmd", "state"}}));
    }

    // Killed halfway, right after a move.
    TempDir cut;
    Prefs(cut);
    json normal, normalSave, halfway;
    {
        GameProcess game(Args(cut));
        ASSERT_TRUE(game.Started());
        auto send = [&](const json& r) { return game.Send(r); };
        ASSERT_TRUE(qmtest::DropFirstFit(send));  // a normal game under way
        normal = Game(game.Send({{"cmd", "state"}}));
        normalSave = game.Send({{"cmd", "prefs"}})["prefs"]["key_save_game"];
        ASSERT_EQ(game.Send({{"cmd", "daily"}})["ok"], true);
        for (int i = 0; i < kMoves / 2; ++i) ASSERT_TRUE(qmtest::DropFirstFit(send)) << i;
        halfway = Game(game.Send({{"cmd", "state"}}));
        game.Kill(SIGKILL);
    }
    GameProcess game(Args(cut));
    ASSERT_TRUE(game.Started());
    auto send = [&](const json& r) { return game.Send(r); };
    game.Send({{"cmd", "advance"}, {"seconds", 1}});
    json st = game.Send({{"cmd", "state"}});
    EXPECT_EQ(st["daily"]["active"], false);
    EXPECT_EQ(Game(st), normal);
    EXPECT_EQ(game.Send({{"cmd", "prefs"}})["prefs"]["key_save_game"], normalSave);
    ASSERT_EQ(game.Send({{"cmd", "daily"}})["ok"], true);
    EXPECT_EQ(Game(game.Send({{"cmd", "state"}})), halfway);
    for (int i = kMoves / 2; i < kMoves; ++i) ASSERT_TRUE(qmtest::DropFirstFit(send)) << i;
    EXPECT_EQ(Game(game.Send({{"cmd", "state"}})), expected);
}
