// Popups: the open list, the Show/Hide animations and their "End", the back key.
#include <gtest/gtest.h>

#include <set>

#include "UiTestSupport.h"
#include "engine/Animator.h"
#include "engine/Graphic.h"

using qm::PopupName;
using qmtest::Game;

namespace {

// The popups the back key may close; a name left out must stay open. The table test compares it
// with both the real key press and UICanvas::CanBack, so a new popup that back should close has to
// be added here too.
const std::set<PopupName> kBackCloses = {PopupName::PopupSetting, PopupName::PopupStats,    PopupName::PopupMessage,
                                         PopupName::PopupWaiting, PopupName::PopupRateUs,   PopupName::PopupQuest,
                                         PopupName::PopupQuit,    PopupName::PopupGetBlock, PopupName::PopupNativeAd,
                                         PopupName::PopupLeaderboard, PopupName::PopupDaily};

// The cast from index to name relies on PopupName running from 0 to kPopupCount - 1 without gaps,
// as do the other loops over all popups. Each popup must be a direct child of the play canvas.
TEST(Popups, EveryNameIsAPopupOfThePlayCanvasAndStartsClosed) {
    Game g;
    ASSERT_EQ(g.play().m_ListUIPopup.size(), static_cast<std::size_t>(qm::kPopupCount));
    for (int i = 0; i < qm::kPopupCount; ++i) {
        auto name = static_cast<PopupName>(i);
        qm::UIPopup* p = g.play().GetPopup(name);
        ASSERT_NE(p, nullptr) << qm::PopupNameText(name);
        EXPECT_EQ(&p->gameObject().transform().Parent()->gameObject(), &g.play().gameObject());
        EXPECT_FALSE(p->gameObject().ActiveSelf()) << qm::PopupNameText(name);
        EXPECT_NE(p->m_Panel, nullptr);
    }
    EXPECT_TRUE(g.Open().empty());
    EXPECT_EQ(g.ui().m_CurrentCanvas, &g.play());
}

// The back key on each popup alone: closes exactly the ones the table allows.
TEST(Popups, BackKeyOnEveryPopupFollowsTheTable) {
    Game g;
    for (int i = 0; i < qm::kPopupCount; ++i) {
        auto name = static_cast<PopupName>(i);
        SCOPED_TRACE(qm::PopupNameText(name));
        g.CloseAll();
        g.ui().ShowPopup(name);
        // Waits out the opening, so the key meets a settled popup. The same wait after the press
        // outlasts the closing animation, since a closing popup still counts as shown.
        g.Seconds(0.4);
        ASSERT_EQ(g.Open(), std::vector<std::string>{qm::PopupNameText(name)});
        g.Back();
        g.Seconds(0.4);
        if (kBackCloses.count(name)) {
            EXPECT_TRUE(g.Open().empty());
            EXPECT_FALSE(g.Shown(name));
        } else {
            EXPECT_EQ(g.Open(), std::vector<std::string>{qm::PopupNameText(name)});
            EXPECT_TRUE(g.Shown(name));
        }
        EXPECT_EQ(qm::UICanvas::CanBack(name), kBackCloses.count(name) == 1);
    }
}

// On a popup the back key may not close, nothing happens whatever lies below it.
TEST(Popups, BackKeyDoesNothingUnderANonClosableTopEvenWithClosablesBelow) {
    Game g;
    // These are names missing from kBackCloses. Each is opened over PopupSetting, which back could
    // close, to show that only the topmost popup decides.
    for (PopupName top : {PopupName::PopupPlayOn, PopupName::PopupResult, PopupName::PopupNewBest, PopupName::PopupMagicBlock,
                          PopupName::PopupMainMenu, PopupName::PopupIngame}) {
        SCOPED_TRACE(qm::PopupNameText(top));
        g.CloseAll();
        g.ui().ShowPopup(PopupName::PopupSetting);
        g.ui().ShowPopup(top);
        g.Seconds(0.4);
        for (int i = 0; i < 3; ++i) g.Back();
        g.Seconds(0.4);
        // Open lists popups in the order they were opened, the topmost last.
        EXPECT_EQ(g.Open(), (std::vector<std::string>{"PopupSetting", qm::PopupNameText(top)}));
    }
}

// The question comes 0.1 s after the press. Back runs one frame itself, so four more make 5
// frames, 0.083 s, and nothing is open; two more make 7 frames, 0.117 s, and the quit popup is
// there.
TEST(Popups, BackWithNothingOpenAsksToQuitAfterATenthThenClosesIt) {
    Game g;
    g.Back();
    g.Frames(4);  // 5 frames after the press: 0.083 s
    EXPECT_TRUE(g.Open().empty());
    g.Frames(2);
    EXPECT_EQ(g.Open(), std::vector<std::string>{"PopupQuit"});
    g.Seconds(0.4);
    g.Back();
    EXPECT_TRUE(g.Open().empty());
    g.Seconds(0.4);
    EXPECT_FALSE(g.Shown(PopupName::PopupQuit));
    // Waits well beyond the tenth of a second, so a second question started by the closing press
    // would have appeared by now.
    g.Seconds(0.5);
    EXPECT_TRUE(g.Open().empty()) << "closing the quit popup must not ask again";
}

TEST(Popups, BackPressesWithinTheWaitOpenTheQuitPopupOnce) {
    Game g;
    // Empties the event log, so the comparison at the end sees only what the two presses caused.
    g.PopupEvents();
    g.Back();
    g.Back();
    g.Seconds(0.3);
    EXPECT_EQ(g.Open(), std::vector<std::string>{"PopupQuit"});
    EXPECT_EQ(g.PopupEvents(), std::vector<std::string>{"show PopupQuit"});
}

TEST(Popups, BackClosesOneFromTheTopPerPress) {
    Game g;
    g.ui().ShowPopup(PopupName::PopupQuest);
    g.ui().ShowPopup(PopupName::PopupGetBlock);
    g.Seconds(0.4);
    g.Back();
    EXPECT_EQ(g.Open(), std::vector<std::string>{"PopupQuest"});
    g.Seconds(0.4);
    g.Back();
    EXPECT_TRUE(g.Open().empty());
    g.Seconds(0.4);
    // With both popups gone, the third press falls through to the quit question; 0.2 s covers its
    // delay.
    g.Back();
    g.Seconds(0.2);
    EXPECT_EQ(g.Open(), std::vector<std::string>{"PopupQuit"});
}

TEST(Popups, OpeningTwiceKeepsOneEntryAndOneShow) {
    Game g;
    g.PopupEvents();
    g.ui().ShowPopup(PopupName::PopupSetting);
    g.Frames(3);
    // The second call comes 3 frames, 0.05 s, after the first, while the popup is still scaling
    // in. It must neither add an entry nor report another show.
    g.ui().ShowPopup(PopupName::PopupSetting);
    g.Frames(3);
    EXPECT_EQ(g.Open(), std::vector<std::string>{"PopupSetting"});
    EXPECT_EQ(g.PopupEvents(), std::vector<std::string>{"show PopupSetting"});
}

// Hiding has two stages: the name leaves the open list inside HidePopup, while the object stays
// active until its animation reaches the end. Code that asks whether a popup is open can therefore
// get a different answer from code that asks whether it is shown.
TEST(Popups, HideLeavesTheListAtOnceAndTheScreenWhenTheAnimationEnds) {
    Game g;
    g.ui().ShowPopup(PopupName::PopupResult);
    g.Seconds(0.4);
    qm::UIPopup* p = g.play().GetPopup(PopupName::PopupResult);
    ASSERT_NE(p->m_Anim, nullptr) << "taken from its own object by the first showing at the latest";
    EXPECT_EQ(p->m_Anim->CurrentStateName(), "Open");
    g.ui().HidePopup(PopupName::PopupResult);
    EXPECT_TRUE(g.Open().empty());
    EXPECT_TRUE(g.Shown(PopupName::PopupResult));  // closing: still drawn, fading out
    g.Frames(5);                                    // 0.083 s of the 0.18 s
    EXPECT_TRUE(g.Shown(PopupName::PopupResult));
    float alpha = p->gameObject().GetComponent<eng::CanvasGroup>()->alpha();
    EXPECT_GT(alpha, 0.f);
    EXPECT_LT(alpha, 1.f);
    // 13 frames in all, 0.217 s, which is past the 0.18 s animation.
    g.Frames(8);
    EXPECT_FALSE(g.Shown(PopupName::PopupResult));
    // Hiding a closed popup does nothing at all.
    g.PopupEvents();
    g.ui().HidePopup(PopupName::PopupResult);
    EXPECT_TRUE(g.PopupEvents().empty());
}

TEST(Popups, ShowScalesInFromBelowSizeWithASlightOvershoot) {
    Game g;
    g.ui().ShowPopup(PopupName::PopupSetting);
    qm::UIPopup* p = g.play().GetPopup(PopupName::PopupSetting);
    // Starting values outside the possible range, so the first sample replaces both.
    float smallest = 10, largest = 0;
    // 20 frames, 0.33 s, cover the whole opening; by the last one scale and alpha must have
    // settled at exactly 1.
    for (int i = 0; i < 20; ++i) {
        g.Frames(1);
        float s = p->m_Panel->transform().LocalScale().x;
        smallest = std::min(smallest, s);
        largest = std::max(largest, s);
    }
    EXPECT_GE(smallest, 0.85f);
    EXPECT_LT(smallest, 0.95f);
    EXPECT_GT(largest, 1.0f);
    EXPECT_LT(largest, 1.05f);
    EXPECT_FLOAT_EQ(p->m_Panel->transform().LocalScale().x, 1.f);
    EXPECT_FLOAT_EQ(p->gameObject().GetComponent<eng::CanvasGroup>()->alpha(), 1.f);
}

TEST(Popups, MainMenuOpensAndClosesWithoutAnimation) {
    Game g;
    g.ui().ShowPopup(PopupName::PopupMainMenu);
    EXPECT_TRUE(g.Shown(PopupName::PopupMainMenu));
    g.Frames(1);
    g.ui().HidePopup(PopupName::PopupMainMenu);
    // No frame runs after HidePopup, so the object must be switched off within the call, unlike
    // the animated popups.
    EXPECT_FALSE(g.Shown(PopupName::PopupMainMenu));
    EXPECT_TRUE(g.Open().empty());
}

TEST(Popups, AClosingPopupShownAgainIsOpenAndStaysOpen) {
    Game g;
    g.ui().ShowPopup(PopupName::PopupSetting);
    g.Seconds(0.4);
    g.ui().HidePopup(PopupName::PopupSetting);
    // 4 frames, 0.067 s, are less than the 0.18 s closing, so the popup is shown again halfway
    // through it.
    g.Frames(4);
    g.ui().ShowPopup(PopupName::PopupSetting);
    EXPECT_EQ(g.Open(), std::vector<std::string>{"PopupSetting"});
    // Longer than the rest of the interrupted closing, so if that still ran to its end, the popup
    // would vanish before these checks.
    g.Seconds(0.6);
    EXPECT_EQ(g.Open(), std::vector<std::string>{"PopupSetting"});
    EXPECT_TRUE(g.Shown(PopupName::PopupSetting));
    EXPECT_EQ(g.play().GetPopup(PopupName::PopupSetting)->m_Anim->CurrentStateName(), "Open");
}

// After a full close the controller rests in "End": opening again must not close at once.
TEST(Popups, ReopeningAfterAFullCloseStaysOpen) {
    Game g;
    for (int round = 0; round < 3; ++round) {
        g.ui().ShowPopup(PopupName::PopupQuest);
        g.Seconds(0.4);
        ASSERT_EQ(g.Open(), std::vector<std::string>{"PopupQuest"}) << "round " << round;
        ASSERT_TRUE(g.Shown(PopupName::PopupQuest));
        g.ui().HidePopup(PopupName::PopupQuest);
        // The closing must run out completely, because the next round has to start from the
        // resting state it leaves behind.
        g.Seconds(0.4);
        ASSERT_FALSE(g.Shown(PopupName::PopupQuest));
    }
}

// A popup whose own animation runs into "End" is closed even though nobody hid it by name.
TEST(Popups, AnAnimationReachingEndClosesThePopup) {
    Game g;
    g.ui().ShowPopup(PopupName::PopupMessage);
    g.Seconds(0.4);
    g.PopupEvents();
    // Jumps straight to the state without HidePopup. One frame later the popup must have left both
    // the list and the screen, and have reported its hide like any other.
    g.play().GetPopup(PopupName::PopupMessage)->m_Anim->Play("End");
    g.Frames(1);
    EXPECT_TRUE(g.Open().empty());
    EXPECT_FALSE(g.Shown(PopupName::PopupMessage));
    EXPECT_EQ(g.PopupEvents(), std::vector<std::string>{"hide PopupMessage"});
}

TEST(Popups, WithoutAWorkingControllerPopupsOpenAndCloseAtOnce) {
    Game g;
    qm::UIPopup* p = g.play().GetPopup(PopupName::PopupStats);
    // Switched off before the first showing, so no animation can carry the popup to its end;
    // HidePopup has to finish the closing itself, with no frame in between.
    p->gameObject().GetComponent<eng::Animator>()->enabled = false;
    g.ui().ShowPopup(PopupName::PopupStats);
    EXPECT_TRUE(g.Shown(PopupName::PopupStats));
    g.Frames(2);
    g.ui().HidePopup(PopupName::PopupStats);
    EXPECT_FALSE(g.Shown(PopupName::PopupStats));
}

// Events are logged within the calls, as no frame runs here, and in call order. A popup lying
// under another can be hidden by name without touching the one above.
TEST(Popups, OpenAndCloseAreReportedAsEvents) {
    Game g;
    g.PopupEvents();
    g.ui().ShowPopup(PopupName::PopupRateUs);
    g.ui().ShowPopup(PopupName::PopupResult);
    g.ui().HidePopup(PopupName::PopupRateUs);
    EXPECT_EQ(g.PopupEvents(), (std::vector<std::string>{"show PopupRateUs", "show PopupResult", "hide PopupRateUs"}));
}

TEST(Popups, TheLastOpenedIsDrawnOnTop) {
    Game g;
    g.ui().ShowPopup(PopupName::PopupPlayOn);
    g.ui().ShowPopup(PopupName::PopupWaiting);  // an earlier name, opened later
    // Later children are drawn over earlier ones, so showing a popup has to move it to the end of
    // its parent's children. m_ListUIPopup must not follow that move, because it is indexed by the
    // popup's name.
    const auto& kids = g.play().transform().Children();
    EXPECT_EQ(&kids.back()->gameObject(), &g.play().GetPopup(PopupName::PopupWaiting)->gameObject());
    // The list of popups keeps the order it was collected in.
    EXPECT_EQ(g.play().m_ListUIPopup[static_cast<int>(PopupName::PopupWaiting)]->m_PopUpName, PopupName::PopupWaiting);
}

// The content object must exist while the popup is still closed, and hang directly from the panel,
// so whatever is built into it scales with the panel during the opening.
TEST(Popups, LaterBuildersReachEachPopupsContent) {
    Game g;
    for (int i = 0; i < qm::kPopupCount; ++i) {
        auto name = static_cast<PopupName>(i);
        eng::GameObject* content = g.play().PopupContent(name);
        ASSERT_NE(content, nullptr) << qm::PopupNameText(name);
        EXPECT_EQ(content->transform().Parent(), &g.play().PopupPanel(name)->transform());
    }
}

}  // namespace
