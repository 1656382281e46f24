// The quest panel as a player sees it: display order, the use and used buttons, PopupGetBlock on
// the first use, and scrolling.
#include "QuestFixture.h"

#include "game/GameManager.h"
#include "quests/PanelGetBlock.h"
#include "quests/QuestScroll.h"
#include "engine/Button.h"

namespace qmtest {
namespace {

using qm::PopupName;

qm::QuestScroll& Scroller(qm::PanelQuest& panel) {
    return *panel.m_Content->transform().Parent()->gameObject().GetComponent<qm::QuestScroll>();
}
int ScrollRow(qm::PanelQuest& panel) { return static_cast<int>(std::lround(Scroller(panel).Scroll() / 180.f)); }
eng::GameObject* Video(qm::QuestItem& i) { return i.m_ButtonTry->ActiveSelf() ? i.m_ButtonTry : i.m_ButtonX5; }
eng::GameObject* Use(qm::QuestItem& i) { return i.m_ButtonUse; }

TEST_F(QuestGame, FreshPanelReadsNoneOf22AndListsVideoQuestsFirst) {
    Start();
    OpenPanel();
    EXPECT_EQ(Text(panel().m_TextProgress), "0/22");
    EXPECT_EQ(ShownOrder(), Ids({Range(19, 22), Range(1, 18)}));
    EXPECT_EQ(ScrollRow(panel()), 0);
    // Seven rows are in view: the four video quests offer their video, nothing else has a button.
    EXPECT_EQ(Tappable(Video), (std::vector<int>{19, 20, 21, 22}));
    int shown = 0;
    for (qm::QuestItem* i : panel().m_QuestItems) shown += i->gameObject().ActiveSelf();
    EXPECT_EQ(shown, 7);
}

TEST_F(QuestGame, UsingAShapeSinksItsItemAndStoppingItBringsItBack) {
    Start({{"key_high_score", 2000}});
    quests().ReportQuest(qm::QuestType::POINT);  // quests 1, 2 and 3 complete
    OpenPanel();
    EXPECT_EQ(Text(panel().m_TextProgress), "3/22");
    EXPECT_EQ(ShownOrder(), Ids({Range(19, 22), Range(1, 18)}));
    Sounds();

    // The first use presents the shape, with the new-best sound.
    ASSERT_TRUE(Tap(item(3).m_ButtonUse));
    Frames(30);
    EXPECT_EQ(Pref("key_using_quest_", 3), 1);
    EXPECT_EQ(Pref("key_first_using_quest", 3), 1);
    EXPECT_TRUE(IsOpen(PopupName::PopupGetBlock));
    qm::PanelGetBlock* getBlock = qm::PlayScene::Registered()->m_PanelGetBlock;
    EXPECT_EQ(Text(getBlock->m_TextName), "Mania");
    ASSERT_NE(getBlock->CurrentObject(), nullptr);
    EXPECT_EQ(getBlock->CurrentObject()->transform().LocalScale().x, 1.f) << "a full-size copy";
    std::vector<std::string> sounds = Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "NewBest"), sounds.end());
    EXPECT_TRUE(ShownSelf(item(3).m_ButtonUsed));
    EXPECT_EQ(ShownOrder(), Ids({Range(19, 22), Range(1, 18)})) << "the order changes at the next showing";
    ClosePopup(PopupName::PopupGetBlock);

    // The switched-on shape joins the trays above 300 points.
    EXPECT_EQ(qm::GameManager::Registered()->QuestCandidates(301), std::vector<int>{3});
    EXPECT_TRUE(qm::GameManager::Registered()->QuestCandidates(300).empty());

    ClosePopup(PopupName::PopupQuest);
    OpenPanel();
    EXPECT_EQ(ShownOrder(), Ids({Range(19, 22), {1, 2}, Range(4, 18), {3}}));
    EXPECT_EQ(Text(panel().m_TextProgress), "3/22");

    // Its used button is at the bottom of the list: out of reach until scrolled there.
    EXPECT_FALSE(Tap(item(3).m_ButtonUsed));
    Scroller(panel()).ScrollToRow(99, false);
    Frames(1);
    EXPECT_EQ(ScrollRow(panel()), 15);
    ASSERT_TRUE(Tap(item(3).m_ButtonUsed));
    EXPECT_EQ(Pref("key_using_quest_", 3), 0);
    EXPECT_TRUE(ShownSelf(item(3).m_ButtonUse));
    ClosePopup(PopupName::PopupQuest);
    OpenPanel();
    EXPECT_EQ(ShownOrder(), Ids({Range(19, 22), Range(1, 18)}));
    EXPECT_EQ(ScrollRow(panel()), 0) << "each showing starts at the top";

    // The button keeps its look until the next refresh gives it the use look (used before).
    EXPECT_EQ(item(3).m_ImageUse->sprite(), item(3).m_GetSPrite);
    quests().ReportQuest(qm::QuestType::POINT);
    EXPECT_EQ(item(3).m_ImageUse->sprite(), item(3).m_UseSprite);
    EXPECT_EQ(item(4).m_ImageUse->sprite(), item(4).m_GetSPrite) << "untouched by the refresh of an open quest";

    // A later use does not present the shape again.
    Sounds();
    ASSERT_TRUE(Tap(item(3).m_ButtonUse));
    Frames(30);
    EXPECT_FALSE(IsOpen(PopupName::PopupGetBlock));
    sounds = Sounds();
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "NewBest"), sounds.end());
}

TEST_F(QuestGame, DisplayOrderGroupsVideoWaitingOpenAndInUse) {
    // 1 and 2 done with 2 in use, 9 done and waiting, 15 done and in use, 19 done by its videos.
    Start({{"key_high_score", 1000},
           {"key_star_collect", 300},
           {"key_rotate", 60},
           {"key_using_quest_2", 1},
           {"key_using_quest_15", 1},
           {"key_quest_progress_19", 5}});
    OpenPanel();
    EXPECT_EQ(ShownOrder(), Ids({Range(19, 22), {1, 9}, Range(3, 8), Range(10, 14), Range(16, 18), {2, 15}}));
    EXPECT_EQ(Text(panel().m_TextProgress), "5/22");
    EXPECT_TRUE(ShownSelf(item(2).m_ButtonUsed));
    EXPECT_TRUE(ShownSelf(item(9).m_ButtonUse));
}

TEST_F(QuestGame, DraggingScrollsByWholeRowsWithoutPressingTheButtonItStartedOn) {
    Start({{"key_high_score", 700}});
    OpenPanel();
    eng::GameObject* use = item(1).m_ButtonUse;  // Rookie: display row 4, completed
    ASSERT_TRUE(Shown(use));
    const eng::Vec2 start = ScreenCentre(use);
    const float perRow = 180.f * app->scene().ScreenWidth() / 1080.f;  // screen pixels per row
    Pointer(plat::InputEvent::Kind::PointerDown, start);
    for (int i = 1; i <= 10; ++i) Pointer(plat::InputEvent::Kind::PointerMove, {start.x, start.y - perRow * 2.2f * i / 10});
    EXPECT_TRUE(Scroller(panel()).Dragging());
    Pointer(plat::InputEvent::Kind::PointerUp, {start.x, start.y - perRow * 2.2f});
    Frames(30);
    EXPECT_EQ(Pref("key_using_quest_", 1), 0) << "the drag did not press the button";
    EXPECT_FLOAT_EQ(Scroller(panel()).Scroll(), 360.f) << "settled on a whole row";
    // Rows pushed above the window are out of reach; the rest can be pressed again.
    EXPECT_EQ(Tappable(Video), (std::vector<int>{21, 22}));
    EXPECT_EQ(Tappable(Use), (std::vector<int>{1}));
    ASSERT_TRUE(Tap(use));
    EXPECT_EQ(Pref("key_using_quest_", 1), 1);
    ClosePopup(PopupName::PopupGetBlock);

    // Dragging far past the end stops at the last row.
    const eng::Vec2 mid = ScreenCentre(&panel().m_Content->transform().Parent()->gameObject());
    Pointer(plat::InputEvent::Kind::PointerDown, mid);
    for (int i = 1; i <= 10; ++i) Pointer(plat::InputEvent::Kind::PointerMove, {mid.x, mid.y - perRow * 40 * i / 10});
    Pointer(plat::InputEvent::Kind::PointerUp, {mid.x, mid.y - perRow * 40});
    Frames(30);
    EXPECT_EQ(ScrollRow(panel()), 15);
    EXPECT_TRUE(Shown(&item(18).gameObject())) << "the last row is in view";

    // The keys move a row at a time, and quick presses add up.
    Scroller(panel()).ScrollToRow(2, false);
    Key("down");
    Frames(20);
    EXPECT_EQ(ScrollRow(panel()), 3);
    Key("up");
    Key("up");
    Frames(20);
    EXPECT_EQ(ScrollRow(panel()), 1);
}

TEST_F(QuestGame, PanelStartsFromStoredProgressAfterARestart) {
    Start({{"key_high_score", 5000}, {"key_using_quest_4", 1}, {"key_first_using_quest4", 1}, {"key_quest_progress_19", 2}});
    Restart();
    OpenPanel();
    EXPECT_EQ(Text(panel().m_TextProgress), "5/22");
    EXPECT_TRUE(item(4).ShowsCompleted());
    EXPECT_TRUE(ShownSelf(item(4).m_ButtonUsed));
    EXPECT_EQ(Text(item(6).m_TextPercent), "50%");
    EXPECT_EQ(Text(item(19).m_TextPercent), "40%");
    EXPECT_EQ(ShownOrder().back(), 4);
}

}  // namespace
}  // namespace qmtest

namespace qmtest {
namespace {

TEST_F(QuestGame, StillPanelIsNotRedrawnAndACoolingTimerRedrawsOnceASecond) {
    auto dirtyFrames = [&](int frames) {
        int dirty = 0;
        for (int i = 0; i < frames; ++i) {
            clock->Advance(1.0 / 60);
            app->Tick(1.0 / 60);
            dirty += app->scene().NeedsDraw();
            app->DrawIfNeeded();
        }
        return dirty;
    };
    Start({{"key_high_score", 2600}});
    OpenPanel();
    Frames(60);
    EXPECT_EQ(dirtyFrames(120), 0) << "nothing on a still panel changes";

    // Quest 20 paid out at 9:30, so at 10:00 it is cooling down.
    clock->Set(plat::LocalDateTime{2026, 1, 1, 10, 0, 0});
    Start({{"key_high_score", 2600}, {"key_quest_progress_20", 1}, {"TimeQuest20", 0}, {"LastTimeAddTimeQuest20", "1/1/2026 9:30:00 AM"}});
    OpenPanel();
    Frames(60);
    EXPECT_EQ(Text(item(20).m_Time), "02:29:59");
    EXPECT_EQ(dirtyFrames(120), 2) << "the time left changes once a second";
    EXPECT_EQ(Text(item(20).m_Time), "02:29:57");
}

}  // namespace
}  // namespace qmtest
