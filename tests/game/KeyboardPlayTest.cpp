// Keyboard play: pick by number, move by arrows inside the board, drop by enter, turn by r.
#include "GameFixture.h"

namespace qmtest {

// Each key press goes through the fixture's Key, which queues down and up and runs one frame, so
// the checks after it see the game one frame later.
class KeyboardPlay : public GameFixture {
protected:
    void SetUp() override {
        StartGame();
        // The tray shapes must reach their slots before a number key picks one.
        WaitTray();
        LayBoard({"........", "........", "........", "........", "........", "........", "........", "........"});
    }
    // Every block's cell for the held shape when block 0 is on (col, row).
    std::vector<std::pair<int, int>> Cells(qm::Shape& s, int col, int row) {
        std::vector<std::pair<int, int>> v;
        const qm::ShapeBlock* b0 = s.m_Blocks[0];
        // Offsets are taken relative to block 0: with block 0 at offset (1,0) on cell (4,3), a
        // block at (2,0) lands on (5,3).
        for (const qm::ShapeBlock* b : s.m_Blocks) v.push_back({col + b->X - b0->X, row + b->Y - b0->Y});
        return v;
    }
};

TEST_F(KeyboardPlay, NumberHoldsArrowsMoveEnterDrops) {
    Key("2");
    // The selected id counts from 1 and 0 means nothing is held, so key "2" holds Tray(1).
    EXPECT_EQ(gm().m_SelectedId, 2);
    EXPECT_EQ(gm().KeyCol(), std::clamp(4, 0, 7));
    ASSERT_TRUE(gm().fits.has_value()) << "over an empty board it fits at once";
    int col = gm().KeyCol();
    Key("left");
    EXPECT_EQ(gm().KeyCol(), col - 1);
    // Ten presses exceed the board's eight rows, so the edge is reached from any starting row.
    for (int i = 0; i < 10; ++i) Key("down");  // stops at the bottom edge
    for (auto [x, y] : Cells(*Tray(1), gm().KeyCol(), gm().KeyRow())) EXPECT_GE(y, 0);
    int bottom = gm().KeyRow();
    Key("down");
    EXPECT_EQ(gm().KeyRow(), bottom);
    auto cells = Cells(*Tray(1), gm().KeyCol(), gm().KeyRow());
    Key("enter");
    Frames(20);
    EXPECT_TRUE(Tray(1)->placed);
    for (auto [x, y] : cells) EXPECT_NE(board().GetTile(x, y)->Value, 0) << x << "," << y;
    EXPECT_EQ(gm().m_SelectedId, 0);
}

TEST_F(KeyboardPlay, EnterWhereItDoesNotFitSendsItBack) {
    // The only free cell is (7,0), the last character of the bottom row.
    LayBoard({"########", "########", "########", "########", "########", "########", "########", "#######."});
    Key("1");
    EXPECT_FALSE(gm().fits.has_value());
    Key("enter");
    Frames(25);
    EXPECT_FALSE(Tray(0)->placed);
    EXPECT_NEAR(Tray(0)->transform().Position().x, Slot(0).x, 1e-4);
    EXPECT_EQ(gm().m_SelectedId, 0);
}

TEST_F(KeyboardPlay, RTurnsTheHeldShapeWithARotation) {
    gm().m_RotateCount = 1;
    Key("3");
    std::vector<std::pair<int, int>> before;
    // A clockwise turn takes (x, y) to (y, -x), so (1,0) becomes (0,-1); block order must stay the
    // same for the comparison.
    for (const qm::ShapeBlock* b : Tray(2)->m_Blocks) before.push_back({b->Y, -b->X});  // clockwise
    Key("r");
    EXPECT_TRUE(gm().m_Rotating);
    EXPECT_EQ(gm().m_RotateCount, 0);
    std::vector<std::pair<int, int>> after;
    for (const qm::ShapeBlock* b : Tray(2)->m_Blocks) after.push_back({b->X, b->Y});
    EXPECT_EQ(after, before);
    Key("enter");
    Frames(20);
    EXPECT_TRUE(Tray(2)->placed);
    EXPECT_FALSE(gm().m_Rotating) << "a drop ends rotate mode";
}

}  // namespace qmtest
