// The statistics through the automation interface: state.stats, the stats_recorded event, a
// time-zone change over the date line by the clock command, a restart, and the "s" key.
#include <gtest/gtest.h>

#include "control/ControlSession.h"
#include "game/GameManager.h"
#include "quests/QuestFixture.h"

namespace qmtest {
namespace {

class StatsControl : public QuestGame {
protected:
    std::unique_ptr<qm::ControlSession> session;

    void Begin() {
        Start();
        session = std::make_unique<qm::ControlSession>(*app, clock);
    }
    Json Command(const Json& request) { return Json::parse(session->HandleLine(request.dump())); }
    Json Stats() { return Command({{"cmd", "state"}})["stats"]; }
    // The end of the game in progress as the board's fade brings it, then a new game.
    void Finish(int score) {
        qm::GameManager* gm = qm::GameManager::Registered();
        gm->m_Score = score;
        gm->m_Playing = false;
        gm->ShowResult();
        Frames(1);
        gm->Reset();
    }
};

TEST_F(StatsControl, FiguresEventsZoneChangeRestartAndKey) {
    Begin();
    Json st = Stats();
    EXPECT_TRUE(st["empty"].get<bool>());
    EXPECT_EQ(st["started"], 1);
    EXPECT_EQ(st["finished"], 0);
    EXPECT_EQ(st["chartBest"], -1);

    // A game finished at 23:00 on the west coast, then eleven hours' flight over the date line.
    EXPECT_EQ(Command({{"cmd", "clock"}, {"zone", -480}})["now"], "2026-01-01T02:00:00");
    Command({{"cmd", "clock"}, {"set", "2026-01-01T23:00:00"}});
    Finish(150);
    Json events = Command({{"cmd", "events"}})["events"];
    Json recorded;
    for (const Json& e : events)
        if (e["kind"] == "stats_recorded") recorded = e;
    ASSERT_FALSE(recorded.is_null());
    EXPECT_EQ(recorded["score"], 150);
    EXPECT_EQ(recorded["day"], "2026-01-01");
    EXPECT_EQ(recorded["days"], 1);

    Command({{"cmd", "clock"}, {"advance", 11 * 3600}});
    Json zone = Command({{"cmd", "clock"}, {"zone", 540}});
    EXPECT_EQ(zone["now"].get<std::string>().substr(0, 13), "2026-01-03T03");  // 2 January never came
    EXPECT_EQ(zone["zone"], 540);
    Finish(90);
    st = Stats();
    EXPECT_EQ(st["finished"], 2);
    EXPECT_EQ(st["days"], 2);
    EXPECT_EQ(st["currentStreak"], 2);
    EXPECT_EQ(st["longestStreak"], 2);
    EXPECT_EQ(st["chart"], Json::array({150, 90}));
    EXPECT_EQ(st["chartBest"], 0);
    EXPECT_EQ(st["leaderboard"][1]["newest"], true);

    EXPECT_FALSE(Command({{"cmd", "clock"}, {"zone", 5000}})["ok"].get<bool>());
    EXPECT_FALSE(Command({{"cmd", "clock"}, {"zone", "east"}})["ok"].get<bool>());

    // Kept across a restart; "s" opens the popup, whose readouts end on the figures.
    Restart();
    session = std::make_unique<qm::ControlSession>(*app, clock);
    st = Stats();
    EXPECT_EQ(st["finished"], 2);
    EXPECT_EQ(st["days"], 2);
    EXPECT_EQ(st["started"], 3);
    ASSERT_TRUE(Command({{"cmd", "key"}, {"key", "s"}})["ok"].get<bool>());
    Command({{"cmd", "advance"}, {"seconds", 1.2}});
    Json state = Command({{"cmd", "state"}});
    EXPECT_EQ(state["popups"], Json::array({"PopupStats"}));
    EXPECT_EQ(state["stats"]["shown"]["finished"], "2");
    EXPECT_EQ(state["stats"]["shown"]["mean"], "120");
    EXPECT_EQ(state["stats"]["counting"], false);
    ASSERT_TRUE(Command({{"cmd", "click"}, {"button", "ButtonLeaderboard"}})["ok"].get<bool>());
    Command({{"cmd", "advance"}, {"seconds", 0.5}});
    EXPECT_EQ(Command({{"cmd", "state"}})["popups"], Json::array({"PopupStats", "PopupLeaderboard"}));
}

}  // namespace
}  // namespace qmtest
