// The daily challenge through the automation interface: a daily game leaves the normal game and
// every record of it byte for byte as they were, resumes after going home and after a restart,
// deals the same on the same date whatever the normal game's seed, and keeps one attempt a day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/FirstFit.h"
#include "control/ControlSession.h"
#include "game/DailyChallenge.h"
#include "game/GameManager.h"
#include "quests/QuestFixture.h"

namespace qmtest {
namespace {

class DailyControl : public QuestGame {
protected:
    std::unique_ptr<qm::ControlSession> session;

    // A fresh install whose store holds `prefs`, its normal game dealt from `seed`.
    void Begin(Json prefs = Json::object(), std::uint64_t seed = 1) {
        app.reset();
        if (!prefs.contains("key_tutorial")) prefs["key_tutorial"] = 4;
        services.files().WriteAtomic(services.files().DataDir() + "/prefs.json", prefs.dump(), false);
        Launch(seed);
    }
    // Quits (everything flushed) and starts again on the same data.
    void Relaunch(std::uint64_t seed = 1) {
        session.reset();
        app->Quit();
        app.reset();
        Launch(seed);
    }
    void Launch(std::uint64_t seed) {
        qm::GameOptions o;
        o.seed = seed;
        app = std::make_unique<qm::GameApp>(services, o);
        app->Start();
        session = std::make_unique<qm::ControlSession>(*app, clock);
    }
    Json Command(const Json& request) { return Json::parse(session->HandleLine(request.dump())); }
    Json State() { return Command({{"cmd", "state"}}); }
    Json Daily() { return State()["daily"]; }
    // Every stored key but the daily challenge's own.
    Json PrefsButDaily() {
        Json p = Command({{"cmd", "prefs"}})["prefs"];
        for (auto it = p.begin(); it != p.end();)
            it = it.key().rfind("key_daily", 0) == 0 ? p.erase(it) : std::next(it);
        return p;
    }
    // What a player sees of the game on the board: cells, tray ids and score.
    static Json Board(const Json& st) {
        Json cells = Json::array();
        for (const Json& col : st["board"]["cells"]) {
            Json c = Json::array();
            for (const Json& cell : col) c.push_back(cell["value"].get<int>() * (cell["star"].get<bool>() ? -1 : 1));
            cells.push_back(c);
        }
        Json tray = Json::array();
        for (const Json& t : st["tray"]) tray.push_back(t["placed"].get<bool>() ? -1 : t["id"].get<int>());
        return {{"cells", cells}, {"tray", tray}, {"score", st["score"]}};
    }
    bool DropFirstFit() {
        return qmtest::DropFirstFit([this](const Json& r) { return Command(r); });
    }
    void Drops(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(DropFirstFit()) << "drop " << i;
    }
    // Plays on until the game is over and its result is in (the fade takes a few seconds).
    void PlayToTheEnd() {
        for (int i = 0; i < 400 && DropFirstFit(); ++i) {
        }
        Command({{"cmd", "advance"}, {"seconds", 6}});
    }
};

TEST_F(DailyControl, ADailyGameLeavesTheNormalGameAndItsRecordsByteForByte) {
    // A normal game under way, with stars, a rotation and a quest half done before it.
    Begin({{"key_high_score", 3}, {"key_star_collect", 4}, {"key_rotate", 1}, {"key_quest_progress_18", 1}});
    Drops(4);
    const int best = State()["highScore"];
    const Json normal = Board(State());
    const Json before = PrefsButDaily();
    ASSERT_FALSE(before.value("key_save_game", "").empty());

    Json d = Daily();
    EXPECT_EQ(d["date"], "2026-01-01");
    EXPECT_EQ(d["seed"], 20260101);
    EXPECT_EQ(d["active"], false);
    EXPECT_EQ(d["today"], nullptr);

    ASSERT_TRUE(Command({{"cmd", "daily"}})["ok"].get<bool>());
    EXPECT_TRUE(Daily()["active"].get<bool>());
    Json st = State();
    EXPECT_EQ(st["score"], 0);
    Drops(12);
    const Json daily = Board(State());
    EXPECT_GT(daily["score"].get<int>(), best);  // past the normal best, which stays
    EXPECT_EQ(State()["highScore"], best);
    EXPECT_EQ(Daily()["attempt"]["score"], daily["score"]);

    // Home by the back key: the normal game exactly where it was, nothing of it rewritten.
    Command({{"cmd", "key"}, {"key", "back"}});
    Command({{"cmd", "advance"}, {"seconds", 0.5}});
    EXPECT_FALSE(Daily()["active"].get<bool>());
    EXPECT_TRUE(State()["popups"].empty());  // no quit question
    EXPECT_EQ(Board(State()), normal);
    EXPECT_EQ(PrefsButDaily(), before);

    // Back the same day: the daily game resumes where it was left, and plays to its end.
    ASSERT_TRUE(Command({{"cmd", "daily"}})["ok"].get<bool>());
    EXPECT_EQ(Board(State()), daily);
    PlayToTheEnd();
    d = Daily();
    ASSERT_TRUE(d["playedToday"].get<bool>()) << d.dump();
    const int final = d["today"]["score"];
    EXPECT_GE(final, daily["score"].get<int>());
    EXPECT_EQ(d["today"]["finished"], true);
    EXPECT_EQ(d["best"], final);
    EXPECT_EQ(d["streak"], 1);
    EXPECT_EQ(d["recent"][0]["score"], final);
    EXPECT_EQ(State()["popups"], Json::array({"PopupDaily"}));  // the day's result

    // One attempt: no second daily game today; home leaves every record as it was.
    Json again = Command({{"cmd", "daily"}});
    EXPECT_FALSE(again["ok"].get<bool>());
    ASSERT_TRUE(Command({{"cmd", "daily"}, {"action", "leave"}})["ok"].get<bool>());
    EXPECT_EQ(Board(State()), normal);
    EXPECT_EQ(PrefsButDaily(), before);
    EXPECT_FALSE(Command({{"cmd", "daily"}})["ok"].get<bool>());
    EXPECT_FALSE(Command({{"cmd", "daily"}, {"action", "sideways"}})["ok"].get<bool>());

    // The normal game goes on as before, and counts again.
    Drops(1);
    EXPECT_NE(PrefsButDaily()["key_save_game"], before["key_save_game"]);
}

// What the normal saved game does not keep comes home too: rotate mode (its rotation was paid),
// the new-best mark and the continue already used.
TEST_F(DailyControl, HomeBringsBackRotateModeTheNewBestMarkAndTheUsedContinue) {
    const std::string empty = "0-0-0-0-0-0-0-0";
    Json save = {{"board", Json::array()}, {"tray", {0, 1, 2}}, {"rotateProgress", 0}, {"rotateCount", 2}, {"score", 40}};
    for (int x = 0; x < 8; ++x) save["board"].push_back(empty);
    Begin({{"key_save_game", save.dump()}, {"key_high_score", 10}});
    Command({{"cmd", "advance"}, {"seconds", 1}});
    Json rb = State()["rotateButton"];
    Command({{"cmd", "pointer"}, {"action", "down"}, {"x", rb["x"]}, {"y", rb["y"]}});
    Command({{"cmd", "pointer"}, {"action", "up"}, {"x", rb["x"]}, {"y", rb["y"]}});
    ASSERT_TRUE(DropFirstFit());  // past the best: the new-best mark is up
    Command({{"cmd", "pointer"}, {"action", "down"}, {"x", rb["x"]}, {"y", rb["y"]}});
    Command({{"cmd", "pointer"}, {"action", "up"}, {"x", rb["x"]}, {"y", rb["y"]}});
    qm::GameManager::Registered()->m_PlayOn = true;
    Json st = State();
    ASSERT_EQ(st["rotating"], true);
    ASSERT_EQ(st["rotateCount"], 0);
    ASSERT_EQ(st["isNewBest"], true);
    const Json before = PrefsButDaily();

    ASSERT_TRUE(Command({{"cmd", "daily"}})["ok"].get<bool>());
    st = State();
    EXPECT_EQ(st["rotating"], false);
    EXPECT_EQ(st["isNewBest"], false);
    EXPECT_EQ(st["playOn"], false);
    ASSERT_TRUE(Command({{"cmd", "daily"}, {"action", "leave"}})["ok"].get<bool>());
    st = State();
    EXPECT_EQ(st["rotating"], true);
    EXPECT_EQ(st["rotateCount"], 0);
    EXPECT_EQ(st["isNewBest"], true);
    EXPECT_EQ(st["playOn"], true);
    EXPECT_EQ(PrefsButDaily(), before);
}

// A switch asked for while a shape is held waits for the move to end; a script that cannot
// wait for it gets an error and no switch later.
TEST_F(DailyControl, ASwitchWaitsForTheHeldShape) {
    Begin();
    Command({{"cmd", "advance"}, {"seconds", 1}});
    Command({{"cmd", "key"}, {"key", "1"}});  // slot 0's shape held over the board by keys
    ASSERT_NE(State()["selected"], 0);
    Json a = Command({{"cmd", "daily"}});
    EXPECT_FALSE(a["ok"].get<bool>());
    EXPECT_NE(a["error"].get<std::string>().find("held"), std::string::npos);
    EXPECT_EQ(Daily()["pending"], false);
    Command({{"cmd", "key"}, {"key", "enter"}});  // dropped (or back to its slot)
    Command({{"cmd", "advance"}, {"seconds", 1}});
    EXPECT_EQ(Daily()["active"], false);

    const Json save = Command({{"cmd", "prefs"}})["prefs"]["key_save_game"];
    Command({{"cmd", "key"}, {"key", "2"}});
    for (const char* k : {"left", "left", "left", "left", "down", "down", "down", "down"}) Command({{"cmd", "key"}, {"key", k}});
    ASSERT_TRUE(qm::DailyChallenge::Registered()->RequestStart());  // as the popup's button asks
    Command({{"cmd", "advance"}, {"frames", 2}});
    EXPECT_EQ(Daily()["pending"], true);
    EXPECT_EQ(Daily()["active"], false);
    Command({{"cmd", "key"}, {"key", "enter"}});
    Command({{"cmd", "advance"}, {"seconds", 1}});
    EXPECT_EQ(Daily()["active"], true);
    EXPECT_EQ(State()["score"], 0);
    ASSERT_TRUE(Command({{"cmd", "daily"}, {"action", "leave"}})["ok"].get<bool>());
    EXPECT_NE(Command({{"cmd", "prefs"}})["prefs"]["key_save_game"], save);  // the move made while it waited counts
}

// The daily game of a date deals the same trays for the same moves on every install, whatever
// the normal game's seed, and goes on dealing the same after a restart in the middle; another
// date deals others.
TEST_F(DailyControl, TheSameDateDealsTheSameAndAnotherDateOthers) {
    auto play = [&](std::uint64_t seed, const char* date, bool restartHalfway) {
        clock->Set(*plat::LocalDateTime::ParseIso(date));
        Begin({}, seed);
        EXPECT_TRUE(Command({{"cmd", "daily"}})["ok"].get<bool>());
        Json trays = Json::array({Board(State())["tray"]});
        for (int i = 0; i < 9; ++i) {
            if (restartHalfway && i == 4) {
                Relaunch(seed + 1);
                EXPECT_FALSE(Daily()["active"].get<bool>());  // the app starts on the normal game
                EXPECT_TRUE(Command({{"cmd", "daily"}})["ok"].get<bool>());
            }
            EXPECT_TRUE(DropFirstFit());
            trays.push_back(Board(State())["tray"]);
        }
        return Json{{"trays", trays}, {"end", Board(State())}, {"seed", Daily()["seed"]}};
    };
    const Json a = play(1, "2026-03-14T09:00:00", false);
    const Json b = play(77, "2026-03-14T23:30:00", false);
    const Json c = play(5, "2026-03-14T12:00:00", true);
    const Json other = play(1, "2026-03-15T09:00:00", false);
    EXPECT_EQ(a["seed"], 20260314);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_EQ(other["seed"], 20260315);
    EXPECT_NE(other["trays"], a["trays"]);
}

// Days in a row through the game: a day played, the next played, one skipped.
TEST_F(DailyControl, DaysInARowAndAnUnfinishedDayClosedAtItsDate) {
    Begin();
    ASSERT_TRUE(Command({{"cmd", "daily"}})["ok"].get<bool>());
    PlayToTheEnd();
    Command({{"cmd", "daily"}, {"action", "leave"}});
    EXPECT_EQ(Daily()["streak"], 1);

    Command({{"cmd", "clock"}, {"advance", 86400}});
    EXPECT_EQ(Daily()["streak"], 1);  // yesterday's run is alive until today ends
    EXPECT_EQ(Daily()["playedToday"], false);
    ASSERT_TRUE(Command({{"cmd", "daily"}})["ok"].get<bool>());
    EXPECT_EQ(Daily()["date"], "2026-01-02");
    Drops(3);
    const int reached = State()["score"];
    Command({{"cmd", "daily"}, {"action", "leave"}});

    // Two days later: the day left unfinished is recorded with the score it reached, and a
    // skipped day ends the run.
    Command({{"cmd", "clock"}, {"advance", 2 * 86400}});
    ASSERT_TRUE(Command({{"cmd", "daily"}, {"action", "show"}})["ok"].get<bool>());
    Json d = Daily();
    EXPECT_EQ(d["date"], "2026-01-04");
    EXPECT_EQ(d["attempt"], nullptr);
    EXPECT_EQ(d["recent"][2]["date"], "2026-01-02");
    EXPECT_EQ(d["recent"][2]["score"], reached);
    EXPECT_EQ(d["recent"][2]["finished"], false);
    EXPECT_EQ(d["recent"][1]["score"], nullptr);
    EXPECT_EQ(d["streak"], 0);
    EXPECT_EQ(State()["popups"], Json::array({"PopupDaily"}));

    // Today's game begins afresh, not on the board left two days ago.
    ASSERT_TRUE(Command({{"cmd", "click"}, {"button", "ButtonDailyPlay"}})["ok"].get<bool>());
    Command({{"cmd", "advance"}, {"seconds", 0.5}});
    EXPECT_TRUE(Daily()["active"].get<bool>());
    EXPECT_EQ(State()["score"], 0);
    EXPECT_EQ(Daily()["attempt"]["date"], "2026-01-04");
}

}  // namespace
}  // namespace qmtest
