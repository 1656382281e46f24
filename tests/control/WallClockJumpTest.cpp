// The device's clock moved a year back and a year forward while the game runs: the quest timers
// stay inside their refill time, ads keep their spacing measured in time that really passed, the
// game keeps playing and its store stays readable.
#include <gtest/gtest.h>

#include "ads/AdController.h"
#include "control/AutoPlayer.h"
#include "platform/SimulatedAdNetwork.h"
#include "quests/QuestFixture.h"

namespace qmtest {
namespace {

class WallClockJump : public QuestGame {
protected:
    std::unique_ptr<qm::ControlSession> session;

    void Begin(Json prefs) {
        services.SetAds(std::make_unique<plat::SimulatedAdNetwork>(plat::AdSettings{}, true));
        Start(std::move(prefs));
        session = std::make_unique<qm::ControlSession>(*app, clock);
    }
    Json Command(const Json& request) { return Json::parse(session->HandleLine(request.dump())); }

    /// Every timed quest's timer: value within 0..max and the wait within one refill time.
    void ExpectTimersInRange(const char* when) {
        Json quests = Command({{"cmd", "state"}})["quests"];
        for (int id = 20; id <= 22; ++id) {
            const Json& t = quests[static_cast<std::size_t>(id - 1)]["timer"];
            SCOPED_TRACE(std::string(when) + ", quest " + std::to_string(id) + ": " + t.dump());
            EXPECT_GE(t["value"].get<int>(), 0);
            EXPECT_LE(t["value"].get<int>(), t["max"].get<int>());
            EXPECT_GE(t["secondsLeft"].get<double>(), 0);
            EXPECT_LE(t["secondsLeft"].get<double>(), qm::QuestManager::kTimedQuestRefill);
        }
    }
    /// Asks for an interstitial and reports whether one came on screen within two seconds; closes it.
    bool InterstitialShows() {
        qm::AdController::Instance()->ShowInterstitial();
        bool shown = session->RunUntil([&] { return services.ads().Showing().has_value(); }, 120);
        if (shown) Command({{"cmd", "ads"}, {"action", "close"}});
        Frames(2);
        return shown;
    }
};

TEST_F(WallClockJump, AYearBackAndAYearForwardKeepTimersAndAdSpacingInRange) {
    // Quest 20 was spent an hour ago; its timer is running.
    Begin({{"TimeQuest20", 0}, {"LastTimeAddTimeQuest20", "1/1/2026 9:00:00 AM"}});
    Frames(60);  // the interstitial has loaded
    ExpectTimersInRange("at start");
    ASSERT_TRUE(InterstitialShows());

    clock->Set(plat::LocalDateTime{2025, 1, 1, 10, 0, 0});
    Frames(60);
    ExpectTimersInRange("a year back");
    EXPECT_FALSE(InterstitialShows()) << "a second later is within the spacing";
    Frames(11 * 60);
    EXPECT_TRUE(InterstitialShows()) << "eleven seconds after the last ad, though the clock now reads a year earlier";

    clock->Set(plat::LocalDateTime{2027, 1, 1, 10, 0, 0});
    Frames(60);
    ExpectTimersInRange("a year forward");
    EXPECT_EQ(Command({{"cmd", "state"}})["quests"][19]["timer"]["value"], 1) << "a year is more than a refill";
    EXPECT_TRUE(InterstitialShows());

    // The game plays on and its store reads back.
    qm::AutoPlayer bot(*session, clock);
    ASSERT_TRUE(bot.Play(1));
    app->prefs().Save();
    auto bytes = services.files().Read(services.files().DataDir() + "/prefs.json");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_FALSE(Json::parse(*bytes, nullptr, false).is_discarded());
    ExpectTimersInRange("after a game");
}

}  // namespace
}  // namespace qmtest
