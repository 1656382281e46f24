// The grid, its cell squares and the placement tests, on hand-written boards.
#include <gtest/gtest.h>

#include "board/BoardFixture.h"

using qm::MyAxis;
using qmtest::BoardFixture;

namespace {

TEST(BoardGrid, CellsAreCentredOnTheBoardObject) {
    BoardFixture f(0.6f, {0.5f, 1.0f, 0});
    ASSERT_EQ(f.board->board.size(), 8u);
    // Even width: the two middle columns sit half a cell either side of the board object.
    EXPECT_NEAR(f.board->board[0][0].Position.x, 0.5f - 2.1f, 1e-5);
    EXPECT_NEAR(f.board->board[0][0].Position.y, 1.0f - 2.1f, 1e-5);
    EXPECT_NEAR(f.board->board[3][4].Position.x, 0.5f - 0.3f, 1e-5);
    EXPECT_NEAR(f.board->board[4][3].Position.x, 0.5f + 0.3f, 1e-5);
    EXPECT_NEAR(f.board->board[7][7].Position.x, 0.5f + 2.1f, 1e-5);
    EXPECT_NEAR(f.board->board[7][7].Position.y, 1.0f + 2.1f, 1e-5);
    EXPECT_EQ(f.board->board[5][2].X, 5);
    EXPECT_EQ(f.board->board[5][2].Y, 2);
    // The cell objects hang under the board at those places.
    EXPECT_EQ(f.board->board[7][7].Block->transform().Parent(), &f.board->transform());

}

TEST(BoardGrid, InitRunsOnce) {
    BoardFixture f;
    f.board->ShowTileBlock(2, 2, 4);
    const auto objects = f.scene->ObjectCount();
    f.board->Init();
    EXPECT_EQ(f.scene->ObjectCount(), objects);
    EXPECT_EQ(f.board->board[2][2].Value, 4);
}

// Tile size 0.5 keeps every edge exact in binary: cell (i, j) covers [−2 + 0.5 i, −1.5 + 0.5 i).
TEST(BoardGrid, SquaresAreClosedLeftAndBottomOpenRightAndTop) {
    BoardFixture f(0.5f);
    struct Case {
        float x, y;
        int col, row;  // −1: no cell
    } cases[] = {
        {0.0f, 0.0f, 4, 4},     // the centre point is the corner of four cells: right and above win
        {-0.25f, -0.25f, 3, 3}, // a cell centre
        {-2.0f, -2.0f, 0, 0},   // the board's bottom-left corner belongs to it
        {-2.0f, 1.9f, 0, 7},
        {2.0f, 0.1f, -1, -1},   // the right edge of the board is outside
        {0.1f, 2.0f, -1, -1},   // so is the top edge
        {1.9999f, 1.9999f, 7, 7},
        {0.5f, -0.5f, 5, 3},    // on a shared edge: the cell to the right / above
        {0.4999f, -0.5001f, 4, 2},
        {-2.0001f, 0.0f, -1, -1},
        {0.0f, -2.0001f, -1, -1},
    };
    for (const Case& c : cases) {
        qm::Tile* t = f.board->IsBlockFit({c.x, c.y});
        if (c.col < 0) {
            EXPECT_EQ(t, nullptr) << c.x << "," << c.y;
        } else {
            ASSERT_NE(t, nullptr) << c.x << "," << c.y;
            EXPECT_EQ(t->X, c.col) << c.x << "," << c.y;
            EXPECT_EQ(t->Y, c.row) << c.x << "," << c.y;
        }
    }
    // With the game's own 0.6 cells the middle lines behave the same.
    BoardFixture g;
    qm::Tile* mid = g.board->IsBlockFit({0.0f, 0.0f});
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->X, 4);
    EXPECT_EQ(mid->Y, 4);
}

TEST(BoardGrid, FilledAndMaskedCellsUnderAPoint) {
    BoardFixture f(0.5f);
    f.board->ShowTileBlock(3, 3, 2);
    EXPECT_EQ(f.board->IsBlockFit({-0.25f, -0.25f}), nullptr);
    EXPECT_EQ(f.board->IsBlockFitIgnoreValue({-0.25f, -0.25f}), f.board->GetTile(3, 3));
    f.board->SetTileEnable(4, 4, false);
    EXPECT_EQ(f.board->IsBlockFit({0.25f, 0.25f}), nullptr);
    EXPECT_EQ(f.board->IsBlockFitIgnoreValue({0.25f, 0.25f}), nullptr);
}

TEST(BoardGrid, ShapeFitsAnywhereOnNearlyFullBoards) {
    const std::vector<MyAxis> single{{0, 0}};
    const std::vector<MyAxis> bar3{{0, 0}, {1, 0}, {2, 0}};
    const std::vector<MyAxis> column3{{0, 0}, {0, 1}, {0, 2}};
    const std::vector<MyAxis> square{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const std::vector<MyAxis> ell{{0, 0}, {1, 0}, {0, 1}};
    const std::vector<MyAxis> negative{{0, 0}, {-1, -1}};  // offsets below and left of the anchor
    const std::vector<MyAxis> pair{{0, 0}, {1, 0}};
    const std::vector<std::string> full{"11111111", "11111111", "11111111", "11111111",
                                        "11111111", "11111111", "11111111", "11111111"};
    const std::vector<std::string> oneHole{"11111111", "11111111", "11111111", "11111.11",
                                           "11111111", "11111111", "11111111", "11111111"};
    const std::vector<std::string> rowHole{"11111111", "11111111", "11111111", "11111111",
                                           "11111111", "11111111", "11111111", "1111...1"};
    const std::vector<std::string> cornerL{"..111111", ".1111111", "11111111", "11111111",
                                           "11111111", "11111111", "11111111", "11111111"};
    const std::vector<std::string> diagonal{"1111111.", "11111111", "11111111", "11111111",
                                            "11111111", "11111111", "11111111", ".1111111"};
    const std::vector<std::string> diagPair{"11111111", "11111111", "11111111", "11111111",
                                            "11111111", "111.1111", "11.11111", "11111111"};
    const std::vector<std::string> edgeHoles{"1111111.", "1111111.", "11111111", "11111111",
                                             "11111111", "11111111", "11111111", "11111111"};
    const std::vector<std::string> masked{"11111111", "11111111", "11111111", "11111111",
                                          "11111111", "11111111", "11111111", "111111##"};
    struct Case {
        const char* what;
        const std::vector<std::string>* board;
        const std::vector<MyAxis>* shape;
        bool fits;
    } cases[] = {
        {"full board, single", &full, &single, false},
        {"one hole, single", &oneHole, &single, true},
        {"one hole, bar", &oneHole, &bar3, false},
        {"three in a row at the bottom, bar", &rowHole, &bar3, true},
        {"three in a row, column", &rowHole, &column3, false},
        {"three in a row, square", &rowHole, &square, false},
        {"top-left L hole, L", &cornerL, &ell, false},   // the hole is the L upside down
        {"top-left L hole, bar", &cornerL, &bar3, false},
        {"two far corners, bar", &diagonal, &bar3, false},
        {"diagonal pair, offsets to the lower left", &diagPair, &negative, true},
        {"diagonal pair, single", &diagPair, &single, true},
        {"two at the right edge, column", &edgeHoles, &column3, false},
        {"masked cells count as free", &masked, &pair, true},
    };
    for (const Case& c : cases) {
        BoardFixture f;
        f.SetBoard(*c.board);
        EXPECT_EQ(f.board->CheckShapeFitable(*c.shape), c.fits) << c.what;
    }
    BoardFixture f;
    f.SetBoard(full);
    EXPECT_TRUE(f.board->CheckShapeFitable(std::vector<MyAxis>{})) << "an empty shape fits";
}

TEST(BoardGrid, CheckShapeFitableReadsTheShapesBlocks) {
    BoardFixture f;
    f.SetBoard({"11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "1.111111", "1.111111"});
    qm::Shape* vertical = f.MakeShape({{0, 0}, {0, 1}}, 2);
    qm::Shape* horizontal = f.MakeShape({{0, 0}, {1, 0}}, 2);
    EXPECT_TRUE(f.board->CheckShapeFitable(vertical->m_Blocks));
    EXPECT_FALSE(f.board->CheckShapeFitable(horizontal->m_Blocks));
    // The shapes' own test keeps their masks between asks; a quarter turn swaps the answers.
    EXPECT_TRUE(vertical->HasPlaceOnBoard());
    EXPECT_FALSE(horizontal->HasPlaceOnBoard());
    vertical->Rotate();
    horizontal->Rotate();
    EXPECT_FALSE(vertical->HasPlaceOnBoard());
    EXPECT_TRUE(horizontal->HasPlaceOnBoard());
    f.SetBoard({"11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "11111111"});
    EXPECT_FALSE(horizontal->HasPlaceOnBoard()) << "the board changed since the last ask";
}

TEST(BoardGrid, TryRotateSearchesTheTurnedShape) {
    BoardFixture f;
    // A vertical hole of three at column 5, rows 2..4, and nothing else free.
    f.SetBoard({"11111111", "11111111", "11111111", "11111.11", "11111.11", "11111.11", "11111111", "11111111"});
    const std::vector<MyAxis> bar{{0, 0}, {1, 0}, {2, 0}};
    EXPECT_FALSE(f.board->CheckShapeFitable(bar));
    // −90 turns (x, y) into (y, −x): the bar hangs down from its first block.
    auto cells = f.board->TryRotate(bar, -90);
    ASSERT_TRUE(cells.has_value());
    EXPECT_EQ(*cells, f.Cells({{5, 4}, {5, 3}, {5, 2}}));
    EXPECT_FALSE(f.board->TryRotate(bar, -180).has_value());
    // −270 turns (x, y) into (−y, x): the bar stands up from its first block.
    cells = f.board->TryRotate(bar, -270);
    ASSERT_TRUE(cells.has_value());
    EXPECT_EQ(*cells, f.Cells({{5, 2}, {5, 3}, {5, 4}}));

    // An L: (0,0),(1,0),(0,1) turned half way is (0,0),(−1,0),(0,−1).
    f.SetBoard({"11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "11111..1", "111111.1"});
    const std::vector<MyAxis> ell{{0, 0}, {1, 0}, {0, 1}};
    EXPECT_FALSE(f.board->CheckShapeFitable(ell));
    EXPECT_FALSE(f.board->TryRotate(ell, -90).has_value());
    cells = f.board->TryRotate(ell, -180);
    ASSERT_TRUE(cells.has_value());
    EXPECT_EQ(*cells, f.Cells({{6, 1}, {5, 1}, {6, 0}}));
    // The shape's own offsets are untouched, and an empty shape gives an empty list.
    EXPECT_EQ(ell[1], MyAxis(1, 0));
    auto none = f.board->TryRotate(std::vector<MyAxis>{}, -90);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
}

TEST(BoardGrid, ShowAndHideTileBlock) {
    BoardFixture f;
    f.board->ShowTileBlock(2, 5, 13);
    const qm::Tile& t = f.board->board[2][5];
    EXPECT_EQ(t.Value, 3);
    EXPECT_EQ(t.Block->BlockSprite(), f.colours[2]);
    EXPECT_TRUE(t.Block->IsBlockShown());
    EXPECT_TRUE(t.Block->IsStarShown());
    f.board->HideTileBlock(2, 5);
    EXPECT_EQ(t.Value, 0);
    EXPECT_FALSE(t.Block->IsBlockShown());
    EXPECT_FALSE(t.Block->IsStarShown());
    // A plain block on a cell whose marker is still up (a burst to come) shows no star.
    f.board->ShowTileBlock(2, 5, 17);
    f.board->SetTileValue(2, 5, 0);
    f.board->ShowTileBlock(2, 5, 4);
    EXPECT_EQ(f.Picture()[2], "..4.....");
}

TEST(BoardGrid, TintEnableAndReset) {
    BoardFixture f;
    f.SetBoard({"A.......", "########", "........", "...3....", "........", "........", "........", ".......9"});
    f.board->SetColorForTiles({0, 0, 0, 1});
    EXPECT_EQ(f.board->board[4][4].Block->BackgroundColor(), (eng::Color{0, 0, 0, 1}));
    f.board->GetTile(1, 1)->Block->ShowHover();
    f.board->CreateSuggestBorder(f.Cells({{0, 0}, {1, 0}}));
    EXPECT_EQ(f.scene->pool().InUse("SuggestBorder"), 2);
    f.board->Reset();
    EXPECT_EQ(f.Picture(), (std::vector<std::string>{"........", "########", "........", "........", "........",
                                                     "........", "........", "........"}))
        << "Reset empties every cell and keeps the mask";
    EXPECT_FALSE(f.board->GetTile(1, 1)->Block->IsHoverShown());
    EXPECT_EQ(f.scene->pool().InUse("SuggestBorder"), 0);
    EXPECT_TRUE(f.board->suggestObjects.empty());
    f.board->EnableTiles();
    EXPECT_EQ(f.Picture()[1], "........");
}

TEST(BoardGrid, TutorialLayouts) {
    BoardFixture f;
    // '#' masked, '.' free, '1' a filled colour-1 cell, 'A' the same with a star.
    const std::vector<std::vector<std::string>> expected{
        {"########", "########", "########", "11111.11", "########", "########", "########", "########"},
        {"########", "########", "########", "1111A1.1", "11111A.A", "########", "########", "########"},
        {"###111##", "###111##", "###111##", "###AAA##", "###...##", "###111##", "###111##", "###111##"},
        {"###11###", "###11###", "###11###", "111.1111", "111..111", "###11###", "###11###", "###11###"},
    };
    for (int step = 0; step < 4; ++step) {
        f.board->SetupTutorial(step);
        EXPECT_EQ(f.Picture(), expected[static_cast<std::size_t>(step)]) << "step " << step;
        // A masked cell's #222B4D picture is darkened to #0B0F1E.
        const eng::Color masked = f.board->GetTile(0, 0)->Block->BackgroundColor();
        EXPECT_NEAR(masked.r * 0x22, 0x0B, 0.5) << "step " << step;
        EXPECT_NEAR(masked.g * 0x2B, 0x0F, 0.5) << "step " << step;
        EXPECT_NEAR(masked.b * 0x4D, 0x1E, 0.5) << "step " << step;
        EXPECT_EQ(masked.a, 1.f);
    }
    // Step 3 leaves the hole at (3, 3), (3, 4), (4, 3); masked cells are dark, active ones white.
    EXPECT_EQ(f.board->GetTile(3, 0)->Block->BackgroundColor(), (eng::Color{1, 1, 1, 1}));
    EXPECT_EQ(f.board->GetTile(3, 3)->Value, 0);
    EXPECT_EQ(f.board->GetTile(4, 4)->Value, 1);
    EXPECT_EQ(f.board->GetTile(4, 4)->Block->BlockSprite(), f.colours[0]);
}

}  // namespace
