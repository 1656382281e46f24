// Line clearing after a drop: what empties, what it scores, the sweep of bursts, stars, the
// pop-up, and blocks that land on a cell whose burst is still to come.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "board/BoardFixture.h"

using qm::MyAxis;
using qmtest::BoardFixture;

namespace {

constexpr double kFrame = 1.0 / 60.0;

/// Drops a shape of `offsets` in colour `colour` onto `cells` and runs until it has landed.
void Drop(BoardFixture& f, const std::vector<MyAxis>& offsets, int colour, const std::vector<MyAxis>& cells,
          std::vector<int> stars = {}) {
    // Entries in stars are indexes into offsets, and cells lists the targets in the same order as
    // offsets. The thirteen frames, about 0.217 s, cover the flight to the board. A failed ASSERT
    // here returns from this helper only, so the calling test goes on with its own checks.
    qm::Shape* s = f.MakeShape(offsets, colour, std::move(stars));
    s->FitToTheBoard(f.Cells(cells));
    f.Frames(13);
    ASSERT_TRUE(s->placed);
}

// The score is one point per dropped block plus a bonus by number of lines, rows and columns
// counted together: 10, 30, 60 and 100 for one to four lines. A row crossing a column is thus two
// lines and pays 30, although they share a cell. Boards are written top row first, so the last
// string is y = 0. In the four-line case the drop fills (0, 0) to (0, 2), which completes rows 0
// to 2 and column 0, and the 5 at (7, 3) stays.
TEST(LineClear, ScoresOnePerBlockPlusTheLineBonus) {
    struct Case {
        const char* what;
        std::vector<std::string> before;
        std::vector<MyAxis> shape, at;
        int score;
        std::vector<std::string> after;
    } cases[] = {
        {"one row",
         {"........", "........", "........", "........", "........", "........", "..1.....", "1111111."},
         {{0, 0}},
         {{7, 0}},
         1 + 10,
         {"........", "........", "........", "........", "........", "........", "..1.....", "........"}},
        {"two rows",
         {"........", "........", "........", "........", "........", "3.......", "1111111.", "2222222."},
         {{0, 0}, {0, 1}},
         {{7, 0}, {7, 1}},
         2 + 30,
         {"........", "........", "........", "........", "........", "3.......", "........", "........"}},
        {"three columns",
         {"........", "111.....", "111.....", "111.....", "111.....", "111.....", "111.....", "111....2"},
         {{0, 0}, {1, 0}, {2, 0}},
         {{0, 7}, {1, 7}, {2, 7}},
         3 + 60,
         {"........", "........", "........", "........", "........", "........", "........", ".......2"}},
        {"a row crossing a column",
         {".....1..", ".....1..", ".....1..", ".....1..", "11111.11", ".....1..", ".....1..", "4....1.."},
         {{0, 0}},
         {{5, 3}},
         1 + 30,
         {"........", "........", "........", "........", "........", "........", "........", "4......."}},
        {"three rows and a column",
         {"1.......", "1.......", "1.......", "1.......", "1......5", ".1111111", ".1111111", ".1111111"},
         {{0, 0}, {0, 1}, {0, 2}},
         {{0, 0}, {0, 1}, {0, 2}},
         3 + 100,
         {"........", "........", "........", "........", ".......5", "........", "........", "........"}},
        {"nothing full",
         {"........", "........", "........", "........", "........", "........", "........", "111111.."},
         {{0, 0}},
         {{6, 0}},
         1,
         {"........", "........", "........", "........", "........", "........", "........", "1111112."}},
    };
    for (Case& c : cases) {
        BoardFixture f;
        f.SetBoard(c.before);
        f.MakeShape({{0, 0}}, 9);  // an unplaced shape that fits keeps the tray from being dealt anew
        Drop(f, c.shape, 2, c.at);
        EXPECT_EQ(f.gm->m_Score, c.score) << c.what;
        // The score is already final at the landing, but the blocks leave the screen burst by
        // burst. The last burst of an eight-cell line comes at 7 * 0.04 = 0.28 s, so half a second
        // is enough before the picture is compared.
        f.Seconds(0.5);
        EXPECT_EQ(f.Picture(), c.after) << c.what;
    }
}

// One block at (5, 3) completes row 3 and column 5 together. Both sweeps start at the landing and
// run side by side, so the shared cell bursts at 0.12 s as the fourth cell of the column and again
// at 0.20 s as the sixth cell of the row.
TEST(LineClear, BurstsSweepColumnsUpAndRowsRightInTheDroppedColour) {
    BoardFixture f;
    f.SetBoard({".....1..", ".....1..", ".....1..", ".....1..", "11111.11", ".....1..", ".....1..", ".....1.."});
    f.MakeShape({{0, 0}}, 9);
    qm::Shape* s = f.MakeShape({{0, 0}}, 6);
    s->FitToTheBoard(f.Cells({{5, 3}}));
    while (!s->placed) f.Frames(1);
    // Stepping one frame at a time gives the landing time to the frame. All the delays below are
    // measured from it, so running a fixed number of frames past the landing would shift every one
    // of them.
    const double landed = f.scene->clock().Time();
    // The cells are free at once; each block stays on screen until its own burst.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(f.board->board[x][3].Value, 0);
    for (int y = 0; y < 8; ++y) EXPECT_EQ(f.board->board[5][y].Value, 0);
    EXPECT_TRUE(f.board->board[7][3].Block->IsBlockShown());
    // The wait equals the delay of the last burst in an eight-cell line, 7 * 0.04.
    EXPECT_NEAR(f.board->waitLose, 0.28f, 1e-6);
    f.Seconds(0.5);

    // Expected: (cell, delay after the landing). Column 5 bottom-up, row 3 left to right, the
    // crossing (5, 3) twice.
    struct Expected {
        int x, y;
        double delay;
    };
    std::vector<Expected> expected;
    for (int y = 0; y < 8; ++y) expected.push_back({5, y, 0.04 * y});
    for (int x = 0; x < 8; ++x) expected.push_back({x, 3, 0.04 * x});
    const auto bursts = f.SpawnsOf("EffectBreak6");
    ASSERT_EQ(bursts.size(), expected.size());
    EXPECT_EQ(f.CountOf("EffectBreak"), 16) << "every burst takes the dropped shape's colour";
    // Each expected entry can be used once, so the two entries for (5, 3) need two separate
    // bursts. Their time windows, from 0.12 s and from 0.20 s, are one frame long and do not
    // overlap, so neither burst can take the other's entry.
    std::vector<int> matched(expected.size(), 0);
    for (const auto& b : bursts) {
        const MyAxis cell = f.CellAt(b.pos);
        // Delays rarely fall on a frame. A 0.04 s wait lies between frame 2 (0.033 s) and frame 3
        // (0.05 s), so its burst shows at 0.05 s, inside the accepted range of 0.04 to 0.057 s.
        const double delay = b.time - landed;
        bool found = false;
        for (std::size_t i = 0; i < expected.size() && !found; ++i) {
            if (matched[i] || expected[i].x != cell.X || expected[i].y != cell.Y) continue;
            // A wait ends on the first frame at or after its time.
            if (delay >= expected[i].delay - 1e-6 && delay <= expected[i].delay + kFrame + 1e-6) {
                matched[i] = 1;
                found = true;
            }
        }
        EXPECT_TRUE(found) << "burst at (" << cell.X << "," << cell.Y << ") after " << delay << " s";
    }
    // Spawn order follows the delays: a cell further along its line never bursts earlier.
    for (std::size_t i = 1; i < bursts.size(); ++i) EXPECT_GE(bursts[i].time, bursts[i - 1].time);
    for (int x = 0; x < 8; ++x) EXPECT_FALSE(f.board->board[x][3].Block->IsBlockShown());
}

TEST(LineClear, StarsOnClearedCellsFlyOnceEachEvenAtACrossing) {
    BoardFixture f;
    f.SetBoard({".....1..", ".....A..", ".....1..", ".....1..", "1A111.11", ".....1..", ".....1..", ".....1.C"});
    f.MakeShape({{0, 0}}, 9);
    const int before = f.gm->m_Star, meter = f.gm->m_RotateProgress;
    Drop(f, {{0, 0}}, 4, {{5, 3}}, {0});  // the dropped block carries a star too
    // Won once each, the crossing's too: three stars counted and on the meter.
    EXPECT_EQ(f.gm->m_Star - before, 3);
    EXPECT_EQ(f.gm->m_RotateProgress - meter, 3);
    f.Seconds(0.5);
    const auto stars = f.SpawnsOf("StarCollect");
    ASSERT_EQ(stars.size(), 3u);
    std::vector<std::pair<int, int>> cells;
    for (const auto& s : stars) cells.push_back({f.CellAt(s.pos).X, f.CellAt(s.pos).Y});
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{1, 3}, {5, 3}, {5, 6}}));
    EXPECT_EQ(f.CountOf("EffectBreak"), 16);
    EXPECT_EQ(f.Picture().back(), ".......C") << "a star outside the lines stays";
}

// Row 0 clears with a star on (6, 0), whose burst is due at 0.24 s, and that of (7, 0) at 0.28 s.
// The second shape sets off thirteen frames after the first, so with equal flights it lands about
// 0.217 s after the first landing, ahead of both. The late bursts must then leave the new blocks
// and their star alone, while the old star still flies.
TEST(LineClear, ABlockLandingBeforeItsCellBurstsStaysAndKeepsItsOwnStar) {
    for (bool starBlock : {false, true}) {
        BoardFixture f;
        f.SetBoard({"........", "........", "........", "........", "........", "........", "........", "111111A."});
        f.MakeShape({{0, 0}}, 9);
        Drop(f, {{0, 0}}, 2, {{7, 0}});
        // The row is free now; its last bursts come up to 0.28 s later. A shape lands on (6, 0)
        // and (7, 0) before theirs.
        qm::Shape* next = f.MakeShape({{0, 0}, {1, 0}}, 3, starBlock ? std::vector<int>{0} : std::vector<int>{});
        next->FitToTheBoard(f.Cells({{6, 0}, {7, 0}}));
        f.Frames(13);
        ASSERT_TRUE(next->placed);
        f.Seconds(0.5);
        EXPECT_EQ(f.Picture().back(), starBlock ? "......C3" : "......33") << "star block " << starBlock;
        EXPECT_TRUE(f.board->board[6][0].Block->IsBlockShown());
        EXPECT_TRUE(f.board->board[7][0].Block->IsBlockShown());
        EXPECT_EQ(f.board->board[6][0].Block->BlockSprite(), f.colours[2]);
        // The cleared block's star flew once; the new block's star (if any) stays.
        EXPECT_EQ(f.SpawnsOf("StarCollect").size(), 1u);
    }
}

// The first three boards keep one block outside the cleared lines, because an emptied board takes
// the last word and the fixed place even when just one row was cleared. The expected place follows
// from the line with the highest index on an 8 by 8 board: rows 0 and 1 give (8 - 3, 1), and
// columns 0 to 2 give (2, 8 - 3). The word is drawn from a range, so its index is checked against
// both ends.
TEST(LineClear, PopUpShowsPointsWordAndPlace) {
    struct Case {
        const char* what;
        std::vector<std::string> before;
        std::vector<MyAxis> shape, at;
        int firstWord, lastWord;  // the word drawn lies in [first, last]; −1 none
        MyAxis popupCell;         // −1: (0, 1) in world units
    } cases[] = {
        {"one row: no word, at (W − 3, r)",
         {"........", "........", "........", "........", "........", "........", "1.......", "1111111."},
         {{0, 0}},
         {{7, 0}},
         -1,
         -1,
         {5, 0}},
        {"two rows: one of the first three words",
         {"........", "........", "........", "........", "........", "1.......", "1111111.", "1111111."},
         {{0, 0}, {0, 1}},
         {{7, 0}, {7, 1}},
         0,
         2,
         {5, 1}},
        {"three columns: one of the two three-line words, at (c, H − 3)",
         {"........", "111.....", "111.....", "111.....", "111.....", "111.....", "111.....", "111....1"},
         {{0, 0}, {1, 0}, {2, 0}},
         {{0, 7}, {1, 7}, {2, 7}},
         3,
         4,
         {2, 5}},
        {"a cleared board: the last word at (0, 1)",
         {"........", "........", "........", "........", "........", "........", "........", "1111111."},
         {{0, 0}},
         {{7, 0}},
         5,
         5,
         {-1, -1}},
    };
    for (Case& c : cases) {
        BoardFixture f;
        f.SetBoard(c.before);
        f.MakeShape({{0, 0}}, 9, {}, true);
        Drop(f, c.shape, 1, c.at);
        EXPECT_TRUE(f.popup->gameObject().ActiveSelf()) << c.what;
        const int w = f.popup->LastWord();
        EXPECT_GE(w, c.firstWord) << c.what;
        EXPECT_LE(w, c.lastWord) << c.what;
        // The pop-up itself is active after a single row too; only its word object stays off.
        EXPECT_EQ(f.popup->m_Text->gameObject().ActiveSelf(), c.firstWord >= 0) << c.what;
        const eng::Vec3 p = f.popup->transform().Position();
        if (c.popupCell.X < 0) {
            EXPECT_NEAR(p.x, 0, 1e-5);
            EXPECT_NEAR(p.y, 1, 1e-5);
        } else {
            const qm::Tile& t = f.board->board[c.popupCell.X][c.popupCell.Y];
            EXPECT_NEAR(p.x, t.Position.x, 1e-5) << c.what;
            EXPECT_NEAR(p.y, t.Position.y, 1e-5) << c.what;
        }
        f.Seconds(1.6);
        EXPECT_FALSE(f.popup->gameObject().ActiveSelf()) << c.what << ": gone after 1.5 s";
    }
    // A drop that clears nothing shows no pop-up.
    BoardFixture f;
    f.MakeShape({{0, 0}}, 9);
    Drop(f, {{0, 0}}, 1, {{3, 3}});
    EXPECT_FALSE(f.popup->gameObject().ActiveSelf());
    // The single point is for the dropped block, with no line bonus.
    EXPECT_EQ(f.gm->m_Score, 1);
}

}  // namespace
