// The shape's movements: lift under the pointer, return glide, instant return, arrival, shake,
// and the magic-block offer of a shape that fits nowhere.
#include <gtest/gtest.h>

#include <cmath>

#include "board/BoardFixture.h"

using qm::MyAxis;
using qmtest::BoardFixture;

namespace {

// Projects the world point through the fixture's camera, since pointer events carry screen pixels.
// The event is only queued, so a frame has to run before it can take effect.
void PointerAt(BoardFixture& f, eng::Vec3 world) {
    const eng::Vec2 px = f.camera->WorldToScreenPoint(world);
    plat::InputEvent e;
    e.kind = plat::InputEvent::Kind::PointerMove;
    e.x = px.x;
    e.y = px.y;
    f.scene->input().Queue(e);
}

/// One frame with the shape following the pointer at `world`.
void Follow(BoardFixture& f, qm::Shape* s, eng::Vec3 world) {
    // The order matters: the move is queued, the frame runs with it, and only then does the shape
    // follow, so it sees this frame's pointer and not the last one's.
    PointerAt(f, world);
    f.Frames(1);
    s->FollowTouch();
}

TEST(ShapeMotion, LiftsInTwoTenthsToFloatAboveThePointer) {
    BoardFixture f;
    qm::Shape* s = f.MakeShape({{0, 0}, {1, 0}}, 2);
    // Starts at the scale a released shape returns to, so the lift has to grow it from 0.4 to 1.
    s->transform().SetLocalScale({0.4f, 0.4f, 1});
    const eng::Vec3 p{0.5f, -1.0f, 0};
    int frames = 0;
    Follow(f, s, p);
    EXPECT_TRUE(s->first);
    // The call above starts the lift and is not counted. The cap of 30 ends the loop if the lift
    // never completes, and the upper bound below then fails.
    while (!s->selectedComp && frames < 30) {
        Follow(f, s, p);
        ++frames;
    }
    // 0.2 s of 1/60 s frames: the lift ends on the 12th or 13th frame after it started.
    EXPECT_GE(frames, 11);
    EXPECT_LE(frames, 13);
    Follow(f, s, p);
    const eng::Vec3 at = s->transform().Position();
    EXPECT_NEAR(at.x, 0.5f, 1e-3);
    // The shape floats 1.5 units above the pointer: -1.0 + 1.5 = 0.5.
    EXPECT_NEAR(at.y, -1.0f + 1.5f, 1e-3);
    EXPECT_NEAR(at.z, -3.f, 1e-5);
    EXPECT_FLOAT_EQ(s->transform().LocalScale().x, 1.f);
    // Lifted blocks shrink to 0.8 inside a shape at full scale; on return the two scales go the
    // other way, to 1 and 0.4.
    EXPECT_FLOAT_EQ(s->m_Blocks[0]->transform().LocalScale().x, 0.8f);
}

TEST(ShapeMotion, ReleaseGlidesBackToTheSlotInThreeTenths) {
    BoardFixture f;
    qm::Shape* s = f.MakeShape({{0, 0}}, 2);
    // 16 frames are about 0.27 s, longer than the 0.2 s lift, so the shape is fully lifted on
    // release.
    for (int i = 0; i < 16; ++i) Follow(f, s, {1, 1, 0});
    ASSERT_TRUE(s->selectedComp);
    const eng::Vec3 slot{-1.8f, -3.6f, 0};
    s->Deselected(slot);
    EXPECT_FALSE(s->selectedComp);
    f.Seconds(0.15);
    const eng::Vec3 mid = s->transform().Position();
    // Halfway through, the shape must be at least half a unit from both ends, which tells a glide
    // from a jump. It started at y = 2.5, the pointer's 1 plus the 1.5 of float.
    EXPECT_GT(mid.y, slot.y + 0.5f);
    EXPECT_LT(mid.y, 2.5f - 0.5f);
    // 0.15 + 0.17 = 0.32 s, just past the end of the glide.
    f.Seconds(0.17);
    EXPECT_NEAR(s->transform().Position().x, slot.x, 1e-5);
    EXPECT_NEAR(s->transform().Position().y, slot.y, 1e-5);
    EXPECT_FLOAT_EQ(s->transform().LocalScale().x, 0.4f);
    EXPECT_FLOAT_EQ(s->m_Blocks[0]->transform().LocalScale().x, 1.f);
    EXPECT_FALSE(s->first);
    EXPECT_EQ(s->offset, (eng::Vec3{0, 0, 0}));
}

TEST(ShapeMotion, ReleasedDuringTheLiftItReturnsAndNeverMatches) {
    BoardFixture f;
    qm::Shape* s = f.MakeShape({{0, 0}}, 2);
    // Four frames are about 0.07 s, so the release comes a third of the way into the lift.
    for (int i = 0; i < 4; ++i) Follow(f, s, {0, 0, 0});
    s->Deselected({-1.8f, -3.6f, 0});
    // Long enough for the rest of the lift (0.13 s) and a whole glide (0.3 s), so a lift left
    // running would have set selectedComp by now.
    f.Seconds(0.5);
    EXPECT_FALSE(s->selectedComp);
    EXPECT_FALSE(s->IsShapeFited().has_value());
    EXPECT_NEAR(s->transform().Position().x, -1.8f, 1e-5);
}

TEST(ShapeMotion, ForceDeselectSnapsBackAtTraySize) {
    BoardFixture f;
    qm::Shape* s = f.MakeShape({{0, 0}}, 2);
    for (int i = 0; i < 16; ++i) Follow(f, s, {1, 1, 0});
    s->ForceDeselect({1.8f, -3.6f, 0});
    // No frame runs after the call, so position and scales must already be final.
    EXPECT_NEAR(s->transform().Position().x, 1.8f, 1e-6);
    EXPECT_NEAR(s->transform().Position().y, -3.6f, 1e-6);
    EXPECT_FLOAT_EQ(s->transform().LocalScale().x, 0.4f);
    EXPECT_FLOAT_EQ(s->m_Blocks[0]->transform().LocalScale().x, 1.f);
    EXPECT_TRUE(s->first) << "left as it was";
}

TEST(ShapeMotion, ArrivesAtFiveHundredthsOfASecondPerUnit) {
    BoardFixture f;
    qm::Shape* s = f.MakeShape({{0, 0}}, 2);
    s->transform().SetPosition({6, -3.6f, 0});
    s->Appear({-1.8f, -3.6f, 0});  // 7.8 units: 0.39 s
    EXPECT_FALSE(s->appear);
    // 0.35 s falls short of the 0.39 s trip; the further 0.07 s makes 0.42 s and passes it.
    f.Seconds(0.35);
    EXPECT_FALSE(s->appear);
    EXPECT_GT(s->transform().Position().x, -1.8f);
    f.Seconds(0.07);
    EXPECT_TRUE(s->appear);
    EXPECT_NEAR(s->transform().Position().x, -1.8f, 1e-6);

    qm::Shape* here = f.MakeShape({{0, 0}}, 2);
    here->transform().SetPosition({1.8f, -3.6f, 0});
    here->Appear({1.8f, -3.6f, 0});
    EXPECT_TRUE(here->appear) << "no distance: there at once";
}

TEST(ShapeMotion, ShakeIsTwoChainsOfFourTurnsEndingWhereItStood) {
    BoardFixture f;
    // 1 is the value the first magic-block offer leaves in the preferences.
    f.prefs.SetInt(qm::KeyString::KEY_MAGIC_BLOCK, 1);
    qm::Shape* s = f.MakeShape({{0, 0}, {1, 0}}, 2);
    s->Rotate();  // a turned shape stays turned
    s->Shake();
    f.Seconds(0.45);
    EXPECT_EQ(s->ShakeSteps(), 0);
    f.Seconds(0.1);
    EXPECT_GE(s->ShakeSteps(), 1);
    EXPECT_NE(s->transform().LocalRotation(), -90.f);
    f.Seconds(1.0);
    EXPECT_EQ(s->ShakeSteps(), 8);
    // The turns come back to the -90 degrees that Rotate left, not to zero.
    EXPECT_FLOAT_EQ(s->transform().LocalRotation(), -90.f);
}

TEST(ShapeMotion, TouchingAShapeThatShowsItsBadgeOffersTheMagicBlock) {
    BoardFixture f;
    qm::Shape* s = f.MakeShape({{0, 0}}, 2);
    eng::GameObject* badge = f.scene->CreateObject("Video", &s->transform());
    s->m_Video = badge;
    // The offer needs both this and a visible badge.
    s->canFit = false;
    const eng::Vec3 before = s->transform().Position();
    Follow(f, s, {1, 1, 0});
    EXPECT_EQ(s->transform().Position(), before) << "the shape does not move";
    EXPECT_FALSE(s->first);
    EXPECT_EQ(f.gm->m_CurrentMagicBlock, s);
    EXPECT_EQ(f.prefs.GetInt(qm::KeyString::KEY_MAGIC_BLOCK, 0), 1) << "the first offer is remembered";
    // Released, it is back in its slot at once.
    s->Deselected({-1.8f, -3.6f, 0});
    EXPECT_NEAR(s->transform().Position().x, -1.8f, 1e-6);
    // With its badge hidden (or a place to fit) the same touch lifts it.
    badge->SetActive(false);
    // The test leaves canFit false, so hiding the badge is what lets the shape lift.
    Follow(f, s, {1, 1, 0});
    EXPECT_TRUE(s->first);
}

TEST(ShapeMotion, TheBadgeNeedsAScoreAbove200) {
    BoardFixture f;
    // The only free cell is at the end of the last row: two blocks cannot fit, one can.
    f.SetBoard({"11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "1111111."});
    qm::Shape* s = f.MakeShape({{0, 0}, {1, 0}}, 2);
    eng::GameObject* badge = f.scene->CreateObject("Video", &s->transform());
    s->m_Video = badge;
    f.gm->m_Score = 200;
    EXPECT_FALSE(s->IsFitable());
    EXPECT_FALSE(badge->ActiveSelf()) << "no video loaded";

    // With a rewarded video ready, only the score can still hold the badge back.
    BoardFixture g(0.6f, {0, 0, 0}, /*rewardedReady=*/true);
    g.prefs.SetInt(qm::KeyString::KEY_MAGIC_BLOCK, 1);
    g.SetBoard({"11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "1111111."});
    qm::Shape* t = g.MakeShape({{0, 0}, {1, 0}}, 2);
    eng::GameObject* tBadge = g.scene->CreateObject("Video", &t->transform());
    t->m_Video = tBadge;
    g.gm->m_Score = 200;
    EXPECT_FALSE(t->IsFitable());
    EXPECT_FALSE(tBadge->ActiveSelf()) << "200 is not above 200";
    g.gm->m_Score = 201;
    EXPECT_FALSE(t->IsFitable());
    EXPECT_TRUE(tBadge->ActiveSelf());
    g.Seconds(1.5);
    EXPECT_EQ(t->ShakeSteps(), 8) << "the badge comes with a shake";
    // Score and video still allow a badge here, so it stays hidden only because one block fits the
    // free cell.
    qm::Shape* single = g.MakeShape({{0, 0}}, 2);
    single->m_Video = g.scene->CreateObject("Video", &single->transform());
    EXPECT_TRUE(single->IsFitable());
    EXPECT_FALSE(single->m_Video->ActiveSelf()) << "a shape that fits shows no badge";
}

}  // namespace
