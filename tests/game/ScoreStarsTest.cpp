// Score and best, stars and the rotation meter, rotations bought and spent, the flying star.
#include <algorithm>

#include "GameFixture.h"

#include "engine/GameObject.h"
#include "game/ButtonRotate.h"
#include "board/ScoreText.h"
#include "game/Tutorial.h"

namespace qmtest {

class ScoreStars : public GameFixture {
protected:
    int Sounds(const std::string& name) {
        int n = 0;
        for (const auto& e : app->runtime().events.Pending())
            if (e.value("kind", "") == "sound" && e.value("name", "") == name) ++n;
        return n;
    }
    qm::ButtonRotate& button() { return *gm().m_ButtonRotate; }
    bool Shown(eng::GameObject* o) { return o && o->ActiveSelf(); }
};

// Reaching the best exactly is not a new best; one point more is. The mark and sound come once a
// game; the best is stored at every change.
TEST_F(ScoreStars, NewBestOnlyPastTheBestAndOncePerGame) {
    StartGame({{"key_high_score", 50}});
    WaitTray();
    gm().AddScore(50);
    EXPECT_FALSE(gm().m_IsNewBest);
    EXPECT_FALSE(Shown(gm().m_TextNewBest));
    EXPECT_EQ(Sounds("NewBestIngame"), 0);
    gm().AddScore(1);
    EXPECT_TRUE(gm().m_IsNewBest);
    EXPECT_TRUE(Shown(gm().m_TextNewBest));
    EXPECT_EQ(gm().m_HighScore, 51);
    EXPECT_EQ(scene().prefs().GetInt("key_high_score"), 51);
    EXPECT_EQ(Sounds("NewBestIngame"), 1);
    EXPECT_EQ(scene().pool().InUse("EffectNewBest"), 1);
    gm().AddScore(10);
    EXPECT_EQ(scene().prefs().GetInt("key_high_score"), 61);
    EXPECT_EQ(Sounds("NewBestIngame"), 1) << "once per game";
    gm().Reset();
    EXPECT_FALSE(Shown(gm().m_TextNewBest));
    gm().AddScore(62);
    EXPECT_EQ(Sounds("NewBestIngame"), 2) << "a new game may beat it again";
}

TEST_F(ScoreStars, ANewBestDuringTheTutorialIsSilent) {
    StartGame({{"key_tutorial", 0}});
    ASSERT_TRUE(gm().m_DoingTutorial);
    gm().AddScore(3);
    EXPECT_TRUE(Shown(gm().m_TextNewBest));
    EXPECT_EQ(Sounds("NewBestIngame"), 0);
    EXPECT_EQ(scene().pool().InUse("EffectNewBest"), 0);
}

// A collected star is stored before the quests hear of it: the quest panel reads the stored count,
// so the 300th star completes "Twinkle Star" (quest 9) at once.
TEST_F(ScoreStars, StarsAreStoredBeforeTheQuestReport) {
    StartGame({{"key_star_collect", 299}});
    ASSERT_EQ(gm().m_Star, 299);
    gm().AddStar(true);
    EXPECT_EQ(scene().prefs().GetInt("key_star_collect"), 300);
    EXPECT_EQ(scene().prefs().GetInt("key_quest_9"), 1);
}

// Every sixth star is a rotation: GetRotate, the count shows, the meter stays full until the
// seventh star empties it and fills one step.
TEST_F(ScoreStars, TheSixthStarGivesARotation) {
    StartGame();
    WaitTray();
    for (int i = 0; i < 5; ++i) gm().AddStar(true);
    Frames(15);
    EXPECT_EQ(gm().m_RotateProgress, 5);
    EXPECT_EQ(gm().m_RotateCount, 0);
    EXPECT_NEAR(button().MeterFill(), 5 / 6.f, 1e-3);
    EXPECT_FALSE(Shown(button().m_On));
    gm().AddStar(true);
    EXPECT_EQ(gm().m_RotateCount, 1);
    EXPECT_EQ(gm().m_RotateProgress, 0);
    EXPECT_EQ(Sounds("GetRotate"), 1);
    EXPECT_TRUE(Shown(button().m_On));
    EXPECT_TRUE(Shown(gm().m_RotateEffect));
    EXPECT_TRUE(Shown(&gm().m_TextStarCount->gameObject()));
    EXPECT_EQ(gm().m_TextStarCount->Shown(), 1);
    Frames(15);
    EXPECT_NEAR(button().MeterFill(), 1.f, 1e-3) << "full until the next star";
    EXPECT_NEAR(button().m_Mask->transform().LocalPosition().y, 1.6002f, 1e-4);
    gm().AddStar(true);
    Frames(15);
    EXPECT_NEAR(button().MeterFill(), 1 / 6.f, 1e-3);
    EXPECT_EQ(gm().m_Star, 7);
    EXPECT_EQ(scene().pool().InUse("EffectStar") + scene().pool().GrowthCount("EffectStar") >= 1, true);
}

// Spending the last rotation hides the count and the lit look; the press counts a rotation used.
TEST_F(ScoreStars, SpendingTheLastRotationHidesCountAndLight) {
    StartGame({{"key_rotate", 4}});
    WaitTray();
    for (int i = 0; i < 6; ++i) gm().AddStar(true);
    ASSERT_EQ(gm().m_RotateCount, 1);
    eng::Vec3 b = button().transform().Position();
    Down(b);
    Up(b);
    EXPECT_TRUE(gm().m_Rotating);
    EXPECT_TRUE(button().selected);
    EXPECT_EQ(gm().m_RotateCount, 0);
    EXPECT_FALSE(Shown(button().m_On));
    EXPECT_FALSE(Shown(gm().m_RotateEffect));
    EXPECT_FALSE(Shown(&gm().m_TextStarCount->gameObject()));
    EXPECT_EQ(gm().m_Rotate, 5);
    EXPECT_EQ(scene().prefs().GetInt("key_rotate"), 5);
    EXPECT_EQ(Sounds("UseRotate"), 1);
    // A second press in rotate mode does nothing more.
    Down(b);
    Up(b);
    EXPECT_EQ(gm().m_Rotate, 5);
}

// A rotation bought with a video: six stars without a quest report whatever the meter showed, and
// rotate mode at once with the rotation they made.
TEST_F(ScoreStars, RotationRewardKeepsTheMeterAndEntersRotateMode) {
    StartGame({{"key_star_collect", 297}});
    WaitTray();
    for (int i = 0; i < 3; ++i) gm().AddStar(false);  // 300 stored, quests not told
    ASSERT_EQ(gm().m_RotateProgress, 3);
    gm().OnRotateReward();
    Frames(15);
    EXPECT_EQ(gm().m_Star, 306);
    EXPECT_EQ(gm().m_RotateProgress, 3);
    EXPECT_NEAR(button().MeterFill(), 0.5f, 1e-3);
    EXPECT_EQ(gm().m_RotateCount, 0);
    EXPECT_TRUE(gm().m_Rotating);
    EXPECT_TRUE(button().selected);
    EXPECT_EQ(scene().prefs().GetInt("key_quest_9", 0), 0) << "reward stars are not reported";
}

// A star sent off from the board flies to the rotate button in 1.3 s: only a picture, it was
// counted at the clear, so a flight on its own counts nothing.
TEST_F(ScoreStars, AFlyingStarIsOnlyThePictureOfACountedStar) {
    StartGame();
    WaitTray();
    eng::Vec3 from = Cell(1, 1);
    eng::GameObject* star = scene().pool().Spawn("StarCollect", from);
    ASSERT_NE(star, nullptr);
    eng::Vec3 to = button().transform().Position();
    Seconds(0.65);
    EXPECT_EQ(gm().m_Star, 0);
    eng::Vec3 mid = star->transform().Position();
    EXPECT_GT(mid.y, from.y) << "on its way up";
    EXPECT_GT(eng::Vec3::Distance(mid, to), 1.0f) << "quadratic ease-in: still far at half time";
    Seconds(0.7);
    EXPECT_EQ(gm().m_Star, 0);
    EXPECT_EQ(gm().m_RotateProgress, 0);
    EXPECT_EQ(Sounds("StarCollect"), 1);
    EXPECT_FALSE(star->ActiveSelf()) << "back in the pool";
    EXPECT_EQ(scene().prefs().GetInt("key_star_collect"), 0);
}

}  // namespace qmtest

namespace qmtest {

// Above 200 points, with a rewarded video ready, a shape that fits nowhere shows its video badge
// and shakes; the first time ever the tutorial hand points at it, and hides after 5 s.
TEST_F(ScoreStars, ANonFittingShapeOffersTheMagicBlockWithTheHand) {
    StartGame({}, 1, /*ads=*/true);
    Seconds(1.5);  // the rewarded video loads
    gm().m_Score = 250;
    LayBoard({"#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#"});
    gm().CheckNoFit();
    int badges = 0;
    qm::Shape* offered = nullptr;
    for (int k = 0; k < 3; ++k) {
        qm::Shape* s = Tray(k);
        bool single = s->m_Blocks.size() == 1;
        EXPECT_EQ(s->m_Video->ActiveSelf(), !single) << "slot " << k;
        if (!single) badges++, offered = s;
    }
    ASSERT_GT(badges, 0);
    eng::GameObject* hand = gm().m_Tutorial->m_Hand;
    Seconds(0.55);
    EXPECT_TRUE(hand->ActiveSelf());
    EXPECT_GT(offered->ShakeSteps(), 0);
    Seconds(5.0);
    EXPECT_FALSE(hand->ActiveSelf());
}

}  // namespace qmtest
