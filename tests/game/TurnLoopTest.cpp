// The pointer loop and the release: picking by slot squares, settling shapes, rotate taps and
// drags, drops without movement, popups, focus, and a new game.
#include "GameFixture.h"

#include "game/ButtonRotate.h"
#include "ui/UIManager.h"

namespace qmtest {

namespace {

std::vector<std::pair<int, int>> Offsets(const qm::Shape& s) {
    std::vector<std::pair<int, int>> v;
    for (const qm::ShapeBlock* b : s.m_Blocks) v.push_back({b->X, b->Y});
    return v;
}

}  // namespace

class TurnLoop : public GameFixture {
protected:
    void SetUp() override {
        StartGame();
        WaitTray();
    }
    void MoveSlot(int k, eng::Vec3 world) { gm().m_TraySlots.at(static_cast<std::size_t>(k))->transform().SetPosition(world); }
    // Shapes sit where their slot anchors are; move a shape with its slot.
    void PutShapeAtSlot(int k) { Tray(k)->transform().SetPosition(Slot(k)); }
    // Rotate mode with one rotation in stock, entered through the rotate button.
    void EnterRotateMode() {
        gm().m_RotateCount = 1;
        eng::Vec3 b = gm().m_ButtonRotate->transform().Position();
        Down(b);
        Up(b);
        ASSERT_TRUE(gm().m_Rotating);
        ASSERT_EQ(gm().m_RotateCount, 0);
    }
};

// Two slot squares overlapping: the press goes to the lower slot whose shape can be picked.
TEST_F(TurnLoop, OverlappingSlotSquaresPickTheLowerAvailableSlot) {
    MoveSlot(1, Slot(0) + eng::Vec3{1.0f, 0, 0});  // squares are 1.5 wide: they now overlap
    PutShapeAtSlot(1);
    eng::Vec3 both = Slot(0) + eng::Vec3{0.6f, 0, 0};  // inside slot 0's and slot 1's squares

    Down(both);
    EXPECT_EQ(gm().m_SelectedId, 1);
    EXPECT_EQ(gm().m_SelectedBlock, Tray(0));
    Up(both);
    Frames(30);

    Tray(0)->placed = true;  // slot 0 no longer offers its shape
    Down(both);
    EXPECT_EQ(gm().m_SelectedId, 2);
    EXPECT_EQ(gm().m_SelectedBlock, Tray(1));
}

// A press on a slot whose shape is settling onto the board ends the frame: no other slot is
// picked (even one whose square holds the point too) and a release in that frame does nothing.
TEST_F(TurnLoop, PressOnASettlingSlotEndsTheFrame) {
    LayBoard({"........", "........", "........", "........", "........", "........", "........", "........"});
    DragTo(0, 3, 3, /*settle=*/0);
    ASSERT_TRUE(Tray(0)->doingFit);
    MoveSlot(1, Slot(0) + eng::Vec3{1.0f, 0, 0});
    PutShapeAtSlot(1);
    eng::Vec3 both = Slot(0) + eng::Vec3{0.6f, 0, 0};
    Queue(plat::InputEvent::Kind::PointerDown, both);
    Queue(plat::InputEvent::Kind::PointerUp, both);
    Frames(1);
    EXPECT_EQ(gm().m_SelectedId, 0);
    EXPECT_FALSE(gm().m_Selected);
    EXPECT_NEAR(Tray(1)->transform().Position().x, Slot(1).x, 1e-4) << "slot 1's shape was not touched";
}

// While a shape settles, a release is ignored: the held shape stays held and keeps following
// the pointer; the next release is handled.
TEST_F(TurnLoop, ReleaseWhileAShapeSettlesIsIgnored) {
    LayBoard({"........", "........", "........", "........", "........", "........", "........", "........"});
    DragTo(0, 0, 0, /*settle=*/0);
    ASSERT_TRUE(Tray(0)->doingFit);
    Down(Slot(2));
    ASSERT_EQ(gm().m_SelectedId, 3);
    eng::Vec3 away = Slot(2) + eng::Vec3{0, 0.5f, 0};  // over the tray, no fit
    Move(away);
    Up(away);
    EXPECT_TRUE(Tray(0)->doingFit) << "the release came while the first shape was still landing";
    EXPECT_EQ(gm().m_SelectedId, 3);
    EXPECT_TRUE(gm().m_Selected);
    eng::Vec3 further = away + eng::Vec3{0.3f, 0, 0};
    Move(further);
    EXPECT_NEAR(Tray(2)->transform().Position().x, further.x, 1e-4) << "still following";
    Frames(20);
    ASSERT_FALSE(Tray(0)->doingFit);
    Down(further);  // a press while held keeps the hold; the next release now counts
    Up(further);
    EXPECT_FALSE(gm().m_Selected);
    EXPECT_EQ(gm().m_SelectedId, 0);
}

// In rotate mode a tap (at most 0.2 of movement) turns the shape in its slot and keeps rotate
// mode; a drag over 0.2 moves it; a failed drop keeps rotate mode, a drop that fits ends it.
TEST_F(TurnLoop, RotateTapTurnsDragMovesAndADropEndsRotateMode) {
    LayBoard({"........", "........", "........", "........", "........", "........", "........", "........"});
    EnterRotateMode();
    ASSERT_TRUE(gm().m_ButtonRotate->selected);
    EXPECT_TRUE(gm().m_RotateAnim[0]->ActiveSelf()) << "turn hints show over the tray";

    qm::Shape* s = Tray(1);
    auto before = Offsets(*s);
    std::vector<std::pair<int, int>> expected;
    for (auto [x, y] : before) expected.push_back({y, -x});  // a clockwise quarter turn
    Down(Slot(1));
    Move(Slot(1) + eng::Vec3{0.15f, 0.1f, 0});  // 0.18 away: still a tap
    Up(Slot(1) + eng::Vec3{0.15f, 0.1f, 0});
    EXPECT_EQ(Offsets(*s), expected);
    EXPECT_NEAR(s->transform().Position().x, Slot(1).x, 1e-4);
    EXPECT_NEAR(s->transform().LocalScale().x, gm().m_TrayScale, 1e-4);
    EXPECT_TRUE(gm().m_Rotating);

    // A drag to nowhere: the shape goes back, rotate mode stays.
    Down(Slot(1));
    Move(Slot(1) + eng::Vec3{0.5f, 0.1f, 0});
    Frames(14);
    Up(Slot(1) + eng::Vec3{0.5f, 0.1f, 0});
    EXPECT_TRUE(gm().m_Rotating);
    EXPECT_EQ(Offsets(*s), expected) << "a drag does not turn";
    Frames(30);

    // A drag that drops where it fits: rotate mode ends and the button is released.
    gm().m_RotateCount = 0;
    DragTo(1, 3, 3);
    EXPECT_TRUE(s->placed);
    EXPECT_FALSE(gm().m_Rotating);
    EXPECT_FALSE(gm().m_ButtonRotate->selected);
    EXPECT_FALSE(gm().m_RotateAnim[0]->ActiveSelf());
}

// Outside rotate mode a release without movement drops the shape when the last fit test found a
// place — but only once the lift has finished, since matching starts after it.
TEST_F(TurnLoop, ReleaseWithoutMovementDropsWhenTheLastTestFitted) {
    LayBoard({"........", "........", "........", "........", "........", "........", "........", "........"});
    // A slot low on the board: the lifted shape floats 1.5 above the press, over the cells.
    MoveSlot(0, Cell(3, 1) - eng::Vec3{0, 1.5f, 0});
    PutShapeAtSlot(0);
    qm::Shape* s = Tray(0);

    Down(Slot(0));
    Frames(5);  // lift not finished
    Up(Slot(0));
    EXPECT_FALSE(s->doingFit);
    EXPECT_FALSE(s->placed);
    Frames(30);

    Down(Slot(0));
    Frames(15);  // lift done; every frame tests the fit
    ASSERT_TRUE(gm().fits.has_value());
    Up(Slot(0));
    EXPECT_TRUE(s->doingFit || s->placed);
    Frames(20);
    EXPECT_TRUE(s->placed);
}

// An open popup takes every press; a shape held when it opens stays held.
TEST_F(TurnLoop, PopupsBlockTheBoard) {
    qm::UIManager* ui = qm::UIManager::Registered();
    ASSERT_NE(ui, nullptr);
    Down(Slot(1));
    ASSERT_EQ(gm().m_SelectedId, 2);
    ui->ShowPopup(qm::PopupName::PopupSetting);
    Frames(1);
    eng::Vec3 away = Slot(1) + eng::Vec3{1.0f, 1.0f, 0};
    Move(away);
    Up(away);
    EXPECT_EQ(gm().m_SelectedId, 2) << "the release went to the popup";
    EXPECT_NEAR(Tray(1)->transform().Position().x, Slot(1).x, 1e-4) << "nothing follows under a popup";
    Down(Slot(0));
    EXPECT_EQ(gm().m_SelectedId, 2);
    Up(Slot(0));
    // Closed again, the next release is handled as usual.
    ui->HidePopup(qm::PopupName::PopupSetting);
    Frames(30);
    Down(Slot(0));
    Up(Slot(0));
    EXPECT_EQ(gm().m_SelectedId, 0);
}

// Coming back to the app while dragging sends the shape home.
TEST_F(TurnLoop, RegainingFocusReturnsTheDraggedShape) {
    Down(Slot(2));
    Frames(14);
    Move(Slot(2) + eng::Vec3{-1.5f, 2.f, 0});
    ASSERT_TRUE(gm().m_Selected);
    plat::InputEvent lost;
    lost.kind = plat::InputEvent::Kind::Focus;
    lost.flag = false;
    app->Queue(lost);
    Frames(1);
    EXPECT_TRUE(gm().m_Selected) << "losing focus does nothing";
    plat::InputEvent back = lost;
    back.flag = true;
    app->Queue(back);
    Frames(1);
    EXPECT_FALSE(gm().m_Selected);
    Frames(25);
    EXPECT_NEAR(Tray(2)->transform().Position().x, Slot(2).x, 1e-4);
    EXPECT_NEAR(Tray(2)->transform().Position().y, Slot(2).y, 1e-4);
}

// A new game: rotations gone (even unused ones), rotate mode off with the button released;
// stars collected and the best score stay.
TEST_F(TurnLoop, ResetKeepsStarsAndBestButNotRotations) {
    gm().AddScore(40);
    int best = gm().m_HighScore;
    for (int i = 0; i < 8; ++i) gm().AddStar(true);
    ASSERT_EQ(gm().m_RotateCount, 1);
    gm().m_RotateCount = 2;
    eng::Vec3 b = gm().m_ButtonRotate->transform().Position();
    Down(b);
    Up(b);
    ASSERT_EQ(gm().m_RotateCount, 1) << "one left in stock";
    ASSERT_TRUE(gm().m_ButtonRotate->selected);
    gm().Reset();
    Frames(1);
    EXPECT_EQ(gm().m_RotateCount, 0);
    EXPECT_EQ(gm().m_RotateProgress, 0);
    EXPECT_FALSE(gm().m_Rotating);
    EXPECT_FALSE(gm().m_ButtonRotate->selected) << "a pressed button would swallow the next rotation";
    EXPECT_EQ(gm().m_Star, 8);
    EXPECT_EQ(gm().m_HighScore, best);
    EXPECT_EQ(gm().m_Score, 0);
    EXPECT_FALSE(gm().m_IsNewBest);
    EXPECT_EQ(scene().prefs().GetInt("key_star_collect"), 8);
    ASSERT_EQ(gm().m_TrayBlocks.size(), 3u);
    // The next rotation's press is counted.
    int used = gm().m_Rotate;
    gm().m_RotateCount = 1;
    EnterRotateMode();
    EXPECT_EQ(gm().m_Rotate, used + 1);
}

}  // namespace qmtest
