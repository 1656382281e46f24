// The statistics in a running game: what a finished game adds and when the records are written,
// a corrupt record that leaves the player's progress alone, the popup's figures, chart and empty
// state, the keyboard and the colour-blind look of both popups.
#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "rules/KeyString.h"
#include "game/StatsKeeper.h"
#include "ui/KeyboardFocus.h"
#include "ui/LocalLeaderboard.h"
#include "ui/PanelStats.h"
#include "ui/UICanvas.h"
#include "ui/UIManager.h"
#include "ui/UIPopup.h"

namespace {

using nlohmann::json;
using qm::PanelStats;
using qm::PopupName;
using qm::StatsKeeper;

// A stored game: 120 points, rows and columns nearly full (the scenario of a big clear).
const char* kSavedGame =
    R"({"board":["0-0-0-7-9-102-4-6","0-0-0-8-1-3-5-7","0-0-0-9-2-0-6-8","4-6-8-0-3-5-7-9","5-107-9-2-0-6-8-1",)"
    R"("6-8-1-3-5-7-0-2","107-9-2-4-6-8-1-0","8-1-3-0-7-9-2-4"],"tray":[3,0,0],"rotateProgress":0,"rotateCount":0,"score":120})";

class StatsInPlay : public qmtest::GameFixture {
protected:
    plat::VirtualWallClock* clock = nullptr;

    void Start(json prefs = json::object()) {
        auto c = std::make_unique<plat::VirtualWallClock>(plat::LocalDateTime{2026, 3, 1, 10, 0, 0});
        clock = c.get();
        services.SetWallClock(std::move(c));
        StartGame(prefs);
        WaitTray();
    }
    StatsKeeper& keeper() { return *StatsKeeper::Registered(); }
    std::string Stored(const char* key) { return scene().prefs().GetString(key, "<none>"); }
    std::vector<json> Events(const std::string& kind) {
        std::vector<json> out;
        for (const json& e : app->runtime().events.Pending())
            if (e["kind"] == kind) out.push_back(e);
        return out;
    }
    qm::UICanvas& canvas() { return *qm::UIManager::Registered()->m_CurrentCanvas; }
    std::vector<std::string> Open() {
        std::vector<std::string> v;
        for (qm::UIPopup* p : canvas().m_ListPopupOpening) v.push_back(qm::PopupNameText(p->m_PopUpName));
        return v;
    }
    PanelStats& panel() { return *canvas().GetPopup(PopupName::PopupStats)->gameObject().GetComponent<PanelStats>(); }
    std::string Shown(int figure) { return panel().m_Values[static_cast<std::size_t>(figure)]->text(); }
    // Ends the game in progress with `score` as the board's fade does, then starts a new one.
    void FinishGame(int score) {
        gm().m_Score = score;
        if (score > gm().m_HighScore) {  // as the points coming in would have
            gm().m_HighScore = score;
            gm().m_IsNewBest = true;
        }
        gm().m_Playing = false;
        gm().ShowResult();
        Frames(1);
    }
};

TEST_F(StatsInPlay, AFinishedGameIsRecordedOnceWithWhatItAdded) {
    Start();
    EXPECT_EQ(keeper().Figures().started, 1);  // the fresh game of the start
    EXPECT_EQ(keeper().Figures().finished, 0);

    // Two full rows cleared by one placement; three stars collected.
    LayBoard({"........", "........", "........", "........", "........", "........", "########", "########"});
    const std::string tally = Stored(StatsKeeper::KEY_GAME);
    board().Explosion(1);
    EXPECT_EQ(keeper().tally().lines, 2);
    EXPECT_EQ(Stored(StatsKeeper::KEY_GAME), tally);  // a move writes no statistics
    for (int i = 0; i < 3; ++i) gm().AddStar(false);

    FinishGame(240);
    auto recorded = Events("stats_recorded");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0]["score"], 240);
    EXPECT_EQ(recorded[0]["lines"], 2);
    EXPECT_EQ(recorded[0]["biggest"], 2);
    EXPECT_EQ(recorded[0]["stars"], 3);
    EXPECT_EQ(recorded[0]["day"], "2026-03-01");
    StatsKeeper::NoteGameFinished(240);  // a second end for the same game adds nothing
    EXPECT_EQ(Events("stats_recorded").size(), 1u);

    // The stored records hold it; a fresh read gives the same figures.
    const std::string history = Stored(StatsKeeper::KEY_HISTORY);
    EXPECT_NE(history.find("[240,2,2,3,0,0,"), std::string::npos) << history;

    // Next day: a new game restarted before its first move is one start; one restarted after a
    // move is a start of its own and adds no game.
    clock->Advance(86400);
    gm().Reset();
    gm().Reset();
    EXPECT_EQ(keeper().Figures().started, 2);
    scene().prefs().SetString(qm::KeyString::KEY_SAVE_GAME, kSavedGame);  // as a move leaves it
    gm().Reset();
    FinishGame(60);
    const qm::StatsFigures f = keeper().Figures();
    EXPECT_EQ(f.started, 3);
    EXPECT_EQ(f.finished, 2);
    EXPECT_EQ(f.best, 240);
    EXPECT_EQ(f.lines, 2);
    EXPECT_EQ(f.stars, 3);
    EXPECT_EQ(f.days, 2);
    EXPECT_EQ(f.currentStreak, 2);
    EXPECT_DOUBLE_EQ(f.mean, 150);

    // Both games are in the top ten, the newest marked; the new best submitted is not doubled.
    auto* local = dynamic_cast<qm::LocalLeaderboard*>(scene().Find("LocalLeaderboard")->GetComponent<qm::LocalLeaderboard>());
    ASSERT_EQ(local->top().Entries().size(), 2u);
    EXPECT_EQ(local->top().Entries()[0].score, 240);
    EXPECT_EQ(local->top().NewestIndex(), 1);
}

TEST_F(StatsInPlay, TheGameInProgressIsKeptWhenTheAppIsPaused) {
    Start();
    LayBoard({"........", "........", "........", "........", "........", "........", "........", "########"});
    board().Explosion(1);
    plat::InputEvent pause;
    pause.kind = plat::InputEvent::Kind::Pause;
    pause.flag = true;
    app->Queue(pause);
    Frames(2);
    qm::GameTally t;
    ASSERT_TRUE(qm::StatsCodec::DecodeTally(Stored(StatsKeeper::KEY_GAME), t));
    EXPECT_EQ(t.lines, 1);
}

// Every statistics record broken: the best score, the stars, the rotations and the saved game
// are untouched, the bad texts are kept aside and logged, the good ones used, the popup opens.
TEST_F(StatsInPlay, CorruptRecordsLeaveProgressAloneAndThePopupOpens) {
    std::vector<std::string> log;
    auto old = eng::Log::SetSink([&](const std::string& line) { log.push_back(line); });
    json prefs = {{"key_high_score", 900},
                  {"key_star_collect", 37},
                  {"key_rotate", 5},
                  {"key_save_game", kSavedGame},
                  {StatsKeeper::KEY_TOTALS, "{\"v\":1,\"started\":"},
                  {StatsKeeper::KEY_HISTORY,
                   R"({"v":1,"games":[[300,4,2,1,0,0,1772359200,0,20513],[7,"x"],[500,6,3,2,1,0,1772445600,0,20514]]})"},
                  {StatsKeeper::KEY_GAME, json::array({1, 2})},  // not even a text
                  {qm::LocalLeaderboard::KEY_TOP, "not a list"}};
    Start(prefs);
    eng::Log::SetSink(old);

    EXPECT_EQ(gm().m_HighScore, 900);
    EXPECT_EQ(gm().m_Star, 37);
    EXPECT_EQ(gm().m_Rotate, 5);
    EXPECT_EQ(gm().m_Score, 120);  // the saved game was restored
    EXPECT_EQ(Stored(qm::KeyString::KEY_SAVE_GAME), kSavedGame);
    EXPECT_EQ(scene().prefs().GetInt("key_high_score"), 900);
    EXPECT_EQ(scene().prefs().GetInt("key_star_collect"), 37);

    const json aside = json::parse(Stored(StatsKeeper::KEY_ASIDE));
    ASSERT_EQ(aside.size(), 4u);
    EXPECT_EQ(aside[0]["key"], StatsKeeper::KEY_HISTORY);
    EXPECT_EQ(aside[0]["text"], "[7,\"x\"]");
    EXPECT_EQ(aside[1]["key"], StatsKeeper::KEY_TOTALS);
    EXPECT_EQ(aside[1]["text"], "{\"v\":1,\"started\":");
    EXPECT_EQ(aside[2]["key"], StatsKeeper::KEY_GAME);
    EXPECT_EQ(aside[2]["text"], "[1,2]");
    EXPECT_EQ(aside[3]["key"], qm::LocalLeaderboard::KEY_TOP);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("set aside") != std::string::npos; }), 4);

    // The two good games make the figures (the totals rebuilt from them).
    const qm::StatsFigures f = keeper().Figures();
    EXPECT_EQ(f.finished, 2);
    EXPECT_EQ(f.best, 900);
    EXPECT_EQ(f.lines, 10);
    EXPECT_EQ(f.days, 2);

    qm::UIManager::Registered()->ShowPopup(PopupName::PopupStats);
    Seconds(1.3);  // the count of a best of 900 takes 1.2 s
    EXPECT_EQ(Open(), std::vector<std::string>{"PopupStats"});
    EXPECT_FALSE(panel().Empty());
    EXPECT_EQ(Shown(PanelStats::Finished), "2");
    EXPECT_EQ(Shown(PanelStats::Mean), "400");
}

TEST_F(StatsInPlay, AnUnreadableHistoryGivesTheEmptyStateAndKeepsTheBest) {
    Start({{"key_high_score", 640}, {StatsKeeper::KEY_HISTORY, "\x01garbage"}, {StatsKeeper::KEY_ASIDE, "torn"}});
    EXPECT_EQ(gm().m_HighScore, 640);
    // The aside record was unreadable too: it is kept inside the new one.
    const json aside = json::parse(Stored(StatsKeeper::KEY_ASIDE));
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_EQ(aside[0]["text"], "torn");
    EXPECT_EQ(aside[1]["key"], StatsKeeper::KEY_HISTORY);
    qm::UIManager::Registered()->ShowPopup(PopupName::PopupStats);
    Seconds(1);
    EXPECT_TRUE(panel().Empty());
    EXPECT_TRUE(panel().m_Empty->ActiveInHierarchy());
    EXPECT_FALSE(panel().m_Figures->ActiveInHierarchy());
    EXPECT_EQ(panel().m_EmptyBest->text(), "Your best so far: 640");
    EXPECT_TRUE(panel().m_EmptyBest->gameObject().ActiveInHierarchy());
}

TEST_F(StatsInPlay, ReadoutsCountUpAndTheChartMarksTheBest) {
    Start();
    for (int s : {30, 400, 90}) {
        FinishGame(s);
        gm().Reset();
    }
    qm::UIManager::Registered()->ShowPopup(PopupName::PopupStats);
    Frames(2);
    EXPECT_TRUE(panel().Counting());
    EXPECT_NE(Shown(PanelStats::Best), "400");
    Seconds(0.95);  // 0.5 s and 1 ms a point of the largest figure (400)
    EXPECT_FALSE(panel().Counting());
    EXPECT_EQ(Shown(PanelStats::Best), "400");
    EXPECT_EQ(Shown(PanelStats::Mean), "173.3");
    EXPECT_EQ(Shown(PanelStats::Median), "90");
    EXPECT_EQ(Shown(PanelStats::Finished), "3");
    EXPECT_EQ(Shown(PanelStats::Started), "4");

    int shownBars = 0;
    for (eng::Image* bar : panel().m_Bars) shownBars += bar->gameObject().ActiveSelf();
    EXPECT_EQ(shownBars, 3);
    EXPECT_EQ(panel().m_Bars[1]->sprite(), panel().m_BestSprite);
    EXPECT_EQ(panel().m_Bars[0]->sprite(), panel().m_BarSprite);
    EXPECT_EQ(panel().m_BestMarkText->text(), "400");
    const auto* tall = panel().m_Bars[1]->gameObject().GetComponent<eng::UIRect>();
    const auto* low = panel().m_Bars[0]->gameObject().GetComponent<eng::UIRect>();
    EXPECT_FLOAT_EQ(tall->size.y, panel().m_ChartHeight);
    EXPECT_NEAR(low->size.y, panel().m_ChartHeight * 30 / 400, 0.01);
}

TEST_F(StatsInPlay, ColourBlindLookStripesTheBestBarAndGlyphsTheNewestEntry) {
    Start({{qm::KeyString::KEY_SETTING_COLORBLIND, 1}});
    FinishGame(50);
    gm().Reset();
    FinishGame(70);
    qm::UIManager::Registered()->ShowPopup(PopupName::PopupStats);
    Seconds(1);
    EXPECT_EQ(panel().m_Bars[1]->sprite(), panel().m_BestStripedSprite);
    auto* local = scene().Find("LocalLeaderboard")->GetComponent<qm::LocalLeaderboard>();
    local->Show();
    Seconds(1);
    ASSERT_EQ(local->top().NewestIndex(), 0);
    EXPECT_TRUE(local->m_Rows[0].newTag->ActiveSelf());
    EXPECT_TRUE(local->m_Rows[0].glyph->ActiveSelf());
    EXPECT_FALSE(local->m_Rows[1].glyph->ActiveSelf());

    scene().prefs().SetInt(qm::KeyString::KEY_SETTING_COLORBLIND, 0);
    local->Show();
    EXPECT_TRUE(local->m_Rows[0].newTag->ActiveSelf());  // the tag never rests on colour
    EXPECT_FALSE(local->m_Rows[0].glyph->ActiveSelf());
}

// "s" opens the statistics; tab walks to the top-ten button, enter opens it; escape closes them.
TEST_F(StatsInPlay, KeyboardReachesBothPopups) {
    Start({{"key_high_score", 5000}});  // no new best: the result opens at once
    FinishGame(120);
    gm().Reset();
    qm::UIManager::Registered()->HidePopup(PopupName::PopupResult);
    Seconds(0.5);
    ASSERT_TRUE(Open().empty());
    Key("s");
    Seconds(0.5);
    EXPECT_EQ(Open(), std::vector<std::string>{"PopupStats"});
    auto* focus = scene().Find("KeyboardFocus")->GetComponent<qm::KeyboardFocus>();
    for (int i = 0; i < 4 && !(focus->Focused() && focus->Focused()->automationName == "ButtonLeaderboard"); ++i) Key("tab");
    ASSERT_NE(focus->Focused(), nullptr);
    ASSERT_EQ(focus->Focused()->automationName, "ButtonLeaderboard");
    Key("enter");
    Seconds(0.5);
    EXPECT_EQ(Open(), (std::vector<std::string>{"PopupStats", "PopupLeaderboard"}));
    Key("tab");
    ASSERT_NE(focus->Focused(), nullptr);
    EXPECT_EQ(focus->Focused()->automationName, "ButtonClose");
    Key("escape");
    Seconds(0.5);
    EXPECT_EQ(Open(), std::vector<std::string>{"PopupStats"});
    Key("escape");
    Seconds(0.5);
    EXPECT_TRUE(Open().empty());

    // From the pause popup, by its button.
    qm::UIManager::Registered()->ShowPopup(PopupName::PopupSetting);
    Seconds(0.5);
    for (eng::Button* b : scene().Buttons())
        if (b->automationName == "ButtonStats" && b->IsActiveAndEnabled()) b->Click();
    Seconds(0.5);
    EXPECT_EQ(Open(), (std::vector<std::string>{"PopupSetting", "PopupStats"}));
}

}  // namespace
