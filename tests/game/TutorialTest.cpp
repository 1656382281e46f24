// The tutorial's hand and frames in the play scene: the hand's glide, its rest on the rotate
// button in the last step, a failed drop showing the step again, the five-second hide.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "game/ButtonRotate.h"
#include "game/GameFixture.h"
#include "game/Tutorial.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"

namespace qmtest {
namespace {

class TutorialTest : public GameFixture {
protected:
    void StartTutorial() { StartGame({{"key_tutorial", 0}}); }
    qm::Tutorial& tut() { return *gm().m_Tutorial; }
    eng::Vec3 Hand() { return tut().m_Hand->transform().Position(); }
    static float Dist(eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
    // The step's line of words, and its box in screen pixels (left, top, right, bottom).
    eng::Text* Words() {
        eng::GameObject* o = scene().Find("TutorialWords");
        return o ? o->GetComponent<eng::Text>() : nullptr;
    }
    std::array<float, 4> WordsBox() {
        const eng::Canvas* canvas = nullptr;
        eng::UIBox box = eng::ResolveUIBox(Words()->gameObject(), &canvas);
        const eng::Vec2 a = canvas->CanvasToScreen(box.center - box.size * 0.5f);
        const eng::Vec2 b = canvas->CanvasToScreen(box.center + box.size * 0.5f);
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    static bool Inside(const std::array<float, 4>& r, eng::Vec2 p) { return p.x >= r[0] && p.x <= r[2] && p.y >= r[1] && p.y <= r[3]; }
};

TEST_F(TutorialTest, TheHandGlidesBetweenSlotOneAndTheStepsCell) {
    StartTutorial();
    ASSERT_NE(gm().m_Tutorial, nullptr);
    ASSERT_NE(tut().m_Hand, nullptr);
    EXPECT_TRUE(tut().m_Hand->ActiveSelf());
    ASSERT_NE(tut().m_CurrentBorder, nullptr);  // step 0's frame
    const eng::Vec3 slot = Slot(1), cell = Cell(5, 4);
    Seconds(0.5);
    EXPECT_LT(Dist(Hand(), (slot + cell) * 0.5f), 0.1f);  // half way after half a second
    Seconds(0.55);
    EXPECT_LT(Dist(Hand(), cell), 0.01f);  // arrived, pausing for 0.2 s
    Seconds(0.1);
    EXPECT_LT(Dist(Hand(), cell), 0.01f);
    Seconds(1.1);
    EXPECT_LT(Dist(Hand(), slot), 0.05f);  // and back
}

TEST_F(TutorialTest, PickingHidesTheHandAndAFailedDropShowsTheStepAgain) {
    StartTutorial();
    WaitTray();
    Down(Slot(1));
    EXPECT_FALSE(tut().m_Hand->ActiveSelf());
    Move(Slot(1) + eng::Vec3{0, 0.3f, 0});
    Frames(14);
    Move(Cell(0, 0));  // a masked cell
    Up(Cell(0, 0));
    EXPECT_TRUE(tut().m_Hand->ActiveSelf());
    EXPECT_LT(Dist(Hand(), Slot(1)), 0.1f);  // the glide starts again from slot 1
    EXPECT_NE(tut().m_CurrentBorder, nullptr);
    EXPECT_EQ(gm().m_CurrentTutorial, 0);
}

TEST_F(TutorialTest, StepsOneAndTwoGiveTheRotationOfStepThreeWhereTheHandRests) {
    StartTutorial();
    const std::pair<int, int> target[3] = {{5, 4}, {6, 3}, {3, 3}};
    std::string previous;
    for (int step = 0; step < 3; ++step) {
        WaitTray();
        // Each step has its own line, above the board: the shape and the hand stay below it.
        ASSERT_NE(Words(), nullptr);
        EXPECT_TRUE(Words()->enabled) << step;
        EXPECT_FALSE(Words()->text().empty()) << step;
        EXPECT_NE(Words()->text(), previous) << step;
        previous = Words()->text();
        EXPECT_LT(WordsBox()[3], Screen(Cell(0, 7) + eng::Vec3{0, 0.3f, 0}).y) << step;  // the top row's upper edge
        // Put the lowest, leftmost block of the step's shape onto the step's first hole.
        qm::Shape* s = Tray(1);
        int best = 0;
        for (int i = 1; i < static_cast<int>(s->m_Blocks.size()); ++i) {
            const auto* a = s->m_Blocks[static_cast<std::size_t>(i)];
            const auto* b = s->m_Blocks[static_cast<std::size_t>(best)];
            if (a->X < b->X || (a->X == b->X && a->Y < b->Y)) best = i;
        }
        Down(Slot(1));
        Move(Slot(1) + eng::Vec3{0, 0.3f, 0});
        Frames(14);
        eng::Vec3 p = PointerFor(*s, best, target[step].first, target[step].second);
        Move(p);
        Move(p);
        Up(p);
        ASSERT_TRUE(s->doingFit || s->placed) << step;
        // The step's two parked copies wait unseen at the spawn point (a wide window shows it).
        EXPECT_FALSE(Tray(0)->gameObject().ActiveSelf()) << step;
        EXPECT_FALSE(Tray(2)->gameObject().ActiveSelf()) << step;
        Seconds(2.5);  // stars fly, the next step is laid out
    }
    EXPECT_EQ(gm().m_CurrentTutorial, 3);
    EXPECT_EQ(gm().m_RotateCount, 1);
    EXPECT_EQ(gm().m_RotateProgress, 0);
    const eng::Vec3 button = gm().m_ButtonRotate->transform().Position();
    EXPECT_LT(Dist(Hand(), button), 0.01f);
    EXPECT_TRUE(Words()->enabled);
    EXPECT_NE(Words()->text(), previous);
    EXPECT_FALSE(Inside(WordsBox(), Screen(button))) << "the line keeps off the rotate button the hand rests on";
    Seconds(1.5);
    EXPECT_LT(Dist(Hand(), button), 0.01f);  // no glide in step 3
    tut().Hide();
    EXPECT_TRUE(tut().m_Hand->ActiveSelf());  // Hide does nothing in step 3
    // Pressing the rotate button sends the hand to slot 1.
    Down(button);
    Up(button);
    EXPECT_TRUE(gm().m_Rotating);
    EXPECT_LT(Dist(Hand(), Slot(1)), 0.01f);
}

TEST_F(TutorialTest, NoWordsOutsideTheTutorial) {
    StartGame({{"key_tutorial", 4}});
    Frames(2);
    ASSERT_NE(Words(), nullptr);
    EXPECT_FALSE(Words()->enabled);
}

TEST_F(TutorialTest, HideHandHidesItAfterFiveSeconds) {
    StartTutorial();
    gm().HideHand();
    Seconds(4.9);
    EXPECT_TRUE(tut().m_Hand->ActiveSelf());
    Seconds(0.2);
    EXPECT_FALSE(tut().m_Hand->ActiveSelf());
}

}  // namespace
}  // namespace qmtest
