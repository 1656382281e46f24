// The quests as a script sees them: the `quests` and `questPanel` fields of `state`, taps by
// button name, and the `quests` scroll command.
#include "quests/QuestFixture.h"

#include "control/ControlSession.h"
#include "platform/SimulatedAdNetwork.h"

namespace qmtest {
namespace {

// Drives the quest features through ControlSession's JSON lines: stored flags read back in
// `state`, buttons tapped by name, the list scrolled, and rewarded videos watched through to their
// payout. Begin must come first in a test, since it creates the session that Command and State go
// through; the quest panel has to be open before a quest's button is tapped. In the `quests` array
// a quest sits at its id minus 1, so index 18 is quest 19.
class QuestControl : public QuestGame {
protected:
    std::unique_ptr<qm::ControlSession> session;

    void Begin(Json prefs = Json::object()) {
        Start(std::move(prefs));
        session = std::make_unique<qm::ControlSession>(*app, clock);
    }
    Json Command(const Json& request) { return Json::parse(session->HandleLine(request.dump())); }
    Json State() { return Command({{"cmd", "state"}}); }
    void ShowQuests() {
        qm::UIManager::Instance()->ShowPopup(qm::PopupName::PopupQuest);
        Command({{"cmd", "advance"}, {"frames", 30}});
    }
};

TEST_F(QuestControl, StateListsEveryQuestWithItsStoredFlags) {
    Begin({{"key_high_score", 1000}, {"key_using_quest_2", 1}, {"key_quest_progress_19", 2}, {"key_quest_1", 1}});
    ShowQuests();
    Json s = State();
    ASSERT_TRUE(s["quests"].is_array());
    ASSERT_EQ(s["quests"].size(), 22u);
    const Json& rookie = s["quests"][0];
    EXPECT_EQ(rookie["id"], 1);
    EXPECT_EQ(rookie["type"], "POINT");
    EXPECT_EQ(rookie["name"], "Rookie");
    EXPECT_EQ(rookie["counter"], 1000);
    // The percentage is cut to a whole number and not capped at 100: 1000 points against a goal of
    // 700 is 142.86, shown as 142.
    EXPECT_EQ(rookie["progress"], 142);
    EXPECT_EQ(rookie["done"], true);
    EXPECT_EQ(rookie["announced"], true);
    EXPECT_EQ(rookie["using"], false);
    EXPECT_EQ(rookie["face"], "completed");
    // `order` is the quest's position in the panel, counted from 0, and questPanel's `order` is
    // the reverse lookup: quest 1 has order 4 here, and entry 4 there is 1.
    EXPECT_EQ(rookie["order"], 4);
    EXPECT_EQ(s["quests"][1]["using"], true);
    EXPECT_EQ(s["quests"][1]["order"], 21);
    EXPECT_EQ(s["quests"][1]["announced"], false);
    // Two of quest 19's five videos have been watched, hence 40%.
    EXPECT_EQ(s["quests"][18]["percentText"], "40%");
    EXPECT_EQ(s["quests"][19]["timeEnd"], "End");
    EXPECT_EQ(s["quests"][19]["timer"]["value"], 1);
    EXPECT_FALSE(s["quests"][0].contains("timeEnd"));
    EXPECT_EQ(s["questPanel"]["progress"], "2/22");
    EXPECT_EQ(s["questPanel"]["order"][0], 19);
    EXPECT_EQ(s["questPanel"]["order"][4], 1);
    EXPECT_EQ(s["questPanel"]["order"][21], 2);
    EXPECT_EQ(s["questPanel"]["scrollRow"], 0);
    EXPECT_EQ(s["questPanel"]["alert"]["state"], "Hidden");
}

TEST_F(QuestControl, ScriptTapsQuestButtonsByNameAndScrolls) {
    Begin({{"key_high_score", 700}});
    ShowQuests();
    Json names = Json::array();
    // The state is kept in a named variable because the loop only refers to its `buttons`; looping
    // over State()["buttons"] directly could leave that reference pointing into a destroyed
    // temporary.
    const Json first = State();
    for (const Json& b : first["buttons"]) names.push_back(b["name"]);
    for (const char* n : {"ButtonQuestVideo19", "ButtonQuestVideo22", "ButtonQuestUse1"})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
    // The quest is done but not yet in use, so it offers the Use button and not the Used one.
    EXPECT_EQ(std::find(names.begin(), names.end(), "ButtonQuestUsed1"), names.end());

    Json r = Command({{"cmd", "click"}, {"button", "ButtonQuestUse1"}});
    ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
    Json s = State();
    EXPECT_EQ(s["quests"][0]["using"], true);
    EXPECT_NE(std::find(s["popups"].begin(), s["popups"].end(), "PopupGetBlock"), s["popups"].end());

    r = Command({{"cmd", "quests"}, {"scroll", 99}});
    ASSERT_TRUE(r["ok"].get<bool>());
    // A scroll past the end is not an error: 99 is clamped to the last scroll position, 15.
    EXPECT_EQ(r["scrollRow"], 15);
    EXPECT_FALSE(Command({{"cmd", "quests"}, {"scroll", "x"}})["ok"].get<bool>());
    EXPECT_FALSE(Command({{"cmd", "quests"}, {"open", 1}})["ok"].get<bool>());
    EXPECT_FALSE(Command({{"cmd", "quests"}})["ok"].get<bool>());
}

TEST_F(QuestControl, OpenShowsThePanelAtTheTop) {
    Begin();
    // Opening takes effect before scrolling, so one request can do both: the panel starts at row 0
    // and ends at row 3. `open` has to be a boolean; a 1 is refused.
    Json r = Command({{"cmd", "quests"}, {"open", true}, {"scroll", 3}});
    ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
    EXPECT_EQ(r["scrollRow"], 3);
    Json s = State();
    EXPECT_EQ(s["popups"].back(), "PopupQuest");
    EXPECT_EQ(s["questPanel"]["scrollRow"], 3);
}

TEST_F(QuestControl, WatchingTheVideoOfATimedQuestThroughTheAdvertisingController) {
    // The ad network is installed before Begin starts the app, so the game runs with it from its
    // first frame.
    services.SetAds(std::make_unique<plat::SimulatedAdNetwork>(plat::AdSettings{}, true));
    Begin({{"key_quest_progress_19", 4}});
    Command({{"cmd", "advance"}, {"seconds", 1}});  // the first rewarded video has loaded
    ShowQuests();

    // Plays one video from tap to payout. The reward is sent while the ad is still showing, then
    // the ad is closed, and 30 frames let the game handle the result.
    auto watch = [&](const char* button) {
        Json r = Command({{"cmd", "click"}, {"button", button}});
        ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
        ASSERT_TRUE(session->RunUntil([&] { return services.ads().Showing().has_value(); }, 120)) << "the video is shown";
        ASSERT_TRUE(Command({{"cmd", "ads"}, {"action", "reward"}})["ok"].get<bool>());
        ASSERT_TRUE(Command({{"cmd", "ads"}, {"action", "close"}})["ok"].get<bool>());
        Command({{"cmd", "advance"}, {"frames", 30}});
    };
    watch("ButtonQuestVideo21");
    Json s = State();
    EXPECT_EQ(s["quests"][20]["counter"], 1);
    EXPECT_EQ(s["quests"][20]["using"], true);
    EXPECT_EQ(s["quests"][20]["face"], "completed");
    // Half a second of the three hours has run by now, so either side of the second boundary is
    // accepted.
    const std::string left = s["quests"][20]["timeEnd"];
    EXPECT_TRUE(left == "03:00:00" || left == "02:59:59") << left << ": three hours from the payout, half a second ago";
    EXPECT_EQ(s["popups"].back(), "PopupGetBlock");
    EXPECT_EQ(s["questPanel"]["alert"]["id"], 0) << "no alert for a video quest";

    // The five-video quest's last video, once the next video has loaded.
    ASSERT_TRUE(Command({{"cmd", "click"}, {"button", "ButtonClose"}})["ok"].get<bool>());
    Command({{"cmd", "advance"}, {"seconds", 1}});
    watch("ButtonQuestVideo19");
    s = State();
    EXPECT_EQ(s["quests"][18]["counter"], 5);
    EXPECT_EQ(s["quests"][18]["announced"], true);
    EXPECT_EQ(s["quests"][18]["face"], "completed");
    EXPECT_EQ(s["quests"][20]["counter"], 1) << "only the quest whose video it was";
}

TEST_F(QuestControl, QuestFieldsAreLeftOutWithoutTheQuestManager) {
    Begin();
    EXPECT_TRUE(State().contains("quests"));
    qm::QuestManager::Registered()->gameObject().Destroy();
    // One frame runs so that the destruction has taken effect before the state is read.
    Command({{"cmd", "advance"}, {"frames", 1}});
    Json s = State();
    EXPECT_FALSE(s.contains("quests"));
    EXPECT_FALSE(s.contains("questPanel"));
    Json r = Command({{"cmd", "quests"}, {"scroll", 1}});
    EXPECT_FALSE(r["ok"].get<bool>());
    EXPECT_EQ(r["error"], "not available");
}

}  // namespace
}  // namespace qmtest
