// The move search on boards drawn by hand, and against a plain search over cell grids that
// tries every order and placement the slow way.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "rules/Board.h"
#include "search/MoveSearch.h"

namespace qm::search {
namespace {

// A board drawn top row first: '#' taken, '.' free; eight rows of eight.
Mask Draw(const std::vector<std::string>& rows) {
    Mask m = 0;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            if (rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#') m |= CellMask(c, kSide - 1 - r);
    return m;
}

// A shape drawn the same way (top row first), first block the first '#' read.
Piece Shape(const std::vector<std::string>& rows) {
    std::vector<std::pair<int, int>> cells;
    const int h = static_cast<int>(rows.size());
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < static_cast<int>(rows[static_cast<std::size_t>(r)].size()); ++c)
            if (rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#') cells.emplace_back(c, h - 1 - r);
    return Piece::FromCells(cells);
}

TEST(Bitboard, FullLinesFindsRowsAndColumnsTogether) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        int lines;
        int cleared;
    };
    const std::vector<Case> cases{
        {"empty", {"........", "........", "........", "........", "........", "........", "........", "........"}, 0, 0},
        {"bottom row", {"........", "........", "........", "........", "........", "........", "#.......", "########"}, 1, 8},
        {"top row and right column",
         {"########", ".......#", ".......#", ".......#", ".......#", ".......#", ".......#", ".......#"}, 2, 15},
        {"one short of a cross",
         {"...#....", "...#....", "...#....", "...#....", "###.####", "...#....", "...#....", "...#...."}, 0, 0},
        {"a cross", {"...#....", "...#....", "...#....", "...#....", "########", "...#....", "...#....", "...#...."}, 2, 15},
    };
    for (const Case& c : cases) {
        Lines l = FullLines(Draw(c.board));
        EXPECT_EQ(l.count, c.lines) << c.name;
        EXPECT_EQ(Count(l.cells), c.cleared) << c.name;
        EXPECT_EQ(l.cells & ~Draw(c.board), 0u) << c.name;
    }
    EXPECT_EQ(FullLines(~Mask{0}).count, 16);
    // The rules keep a column a byte; the search a row a byte: one mirror turns either into the other.
    for (int c = 0; c < kSide; ++c)
        for (int r = 0; r < kSide; ++r) {
            EXPECT_EQ(FromRulesOrder(rules::CellBit(c, r)), CellMask(c, r));
            EXPECT_EQ(FromRulesOrder(CellMask(c, r)), rules::CellBit(c, r));
        }
    EXPECT_EQ(PlacementPoints(3, 0), 3);
    EXPECT_EQ(PlacementPoints(5, 2), 35);
}

TEST(Piece, FitsOnlyOnFreeCellsInsideTheBoard) {
    Piece bar = Shape({"#####"});
    EXPECT_EQ(bar.blocks, 5);
    EXPECT_EQ(Count(bar.Fits(0)), 4 * 8);
    Piece corner = Shape({".#", "##"});  // first block read is the top one
    EXPECT_EQ(corner.firstX, 1);
    EXPECT_EQ(corner.firstY, 1);
    Mask board = Draw({"########", "########", "########", "########", "########", "########", "#.######", "..######"});
    EXPECT_EQ(corner.Fits(board), CellMask(0, 0));
    Piece other = Shape({"#.", "##"});
    EXPECT_EQ(other.Fits(board), 0u);  // the corner of free cells is the other way round
    EXPECT_TRUE(Shape({}).Empty());
}

TEST(Piece, FillingIsExactlyThePlacementsThatFillALine) {
    // Shapes that reach the board's sides and corners (where a shape shifted along the word
    // would wrap round to the next row), on boards from sparse to nearly full.
    const std::vector<std::vector<std::string>> shapes{
        {"#"}, {"#####"}, {"#", "#", "#", "#", "#"}, {"###", "###", "###"}, {".#", "##"}, {"#.", ".#"}, {"###", "#..", "#.."},
    };
    std::mt19937 rng(3);
    for (int round = 0; round < 400; ++round) {
        Mask board = 0;
        const int fill = 20 + round % 8 * 10;
        for (int b = 0; b < kSide * kSide; ++b)
            if (static_cast<int>(rng() % 100) < fill) board |= Mask{1} << b;
        if (round % 5 != 0) board &= ~FullLines(board).cells;  // now and then a line full already
        for (const auto& drawn : shapes) {
            const Piece p = Shape(drawn);
            const Mask fits = p.Fits(board);
            Mask filling = 0;
            for (Mask f = fits; f; f &= f - 1)
                if (FullLines(board | p.At(LowestBit(f))).count > 0) filling |= f & -f;
            ASSERT_EQ(fits & p.Filling(board, CountLines(board)), filling) << "round " << round << " shape " << drawn[0];
        }
    }
}

TEST(Evaluation, CountsWhatAPlayerWouldSee) {
    struct Case {
        const char* name;
        Mask taken;
        int holes, squeezed, edges;
    };
    const std::vector<Case> cases{
        {"empty", 0, 0, 0, 0},
        {"a cell walled in on four sides", CellMask(2, 3) | CellMask(4, 3) | CellMask(3, 2) | CellMask(3, 4), 1, 0, 16},
        {"the corner walled by the border", CellMask(1, 0) | CellMask(0, 1), 1, 0, 6},
        {"walled left and right", CellMask(2, 3) | CellMask(4, 3), 0, 1, 8},
        {"walled above and below, against the border", CellMask(0, 2) | CellMask(0, 4), 0, 1, 6},
    };
    for (const Case& c : cases) {
        Features f = Measure(c.taken);
        EXPECT_EQ(f.holes, c.holes) << c.name;
        EXPECT_EQ(f.squeezed, c.squeezed) << c.name;
        EXPECT_EQ(f.edges, c.edges) << c.name;
        EXPECT_EQ(f.blocks, Count(c.taken)) << c.name;
    }
    Features empty = Measure(0);
    EXPECT_EQ(empty.openLines, 16);
    EXPECT_TRUE(empty.squareFits && empty.rowBarFits && empty.columnBarFits);
    EXPECT_EQ(Measure(CellMask(3, 3)).openLines, 14);
    // A taken column 4 leaves no room for five across; a taken row 4 none for five upright;
    // columns 2 and 5 and row 3 taken leave no 3 x 3.
    Features column = Measure(kCol0 << 4), row = Measure(kRow0 << 32);
    EXPECT_FALSE(column.rowBarFits);
    EXPECT_TRUE(column.columnBarFits && column.squareFits);
    EXPECT_FALSE(row.columnBarFits);
    EXPECT_TRUE(row.rowBarFits && row.squareFits);
    EXPECT_FALSE(Measure(kCol0 << 2 | kCol0 << 5 | kRow0 << 24).squareFits);
    EXPECT_TRUE(Measure(kCol0 << 2 | kCol0 << 6 | kRow0 << 24).squareFits);
    // Worse boards weigh less.
    Weights w;
    EXPECT_GT(Evaluate(CellMask(2, 3) | CellMask(4, 3), w), Evaluate(cases[1].taken, w));
    // Weighed part by part against a floor: the same worth just above it, nothing at it.
    std::mt19937 rng(5);
    for (int round = 0; round < 200; ++round) {
        Mask board = 0;
        for (int b = 0; b < kSide * kSide; ++b)
            if (static_cast<int>(rng() % 100) < 10 + round % 8 * 10) board |= Mask{1} << b;
        const long base = static_cast<long>(rng() % 200), worth = base + Evaluate(board, w);
        long value = 0;
        ASSERT_TRUE(WorthAbove(board, base, w, worth - 1, value)) << "round " << round;
        EXPECT_EQ(value, worth) << "round " << round;
        EXPECT_FALSE(WorthAbove(board, base, w, worth, value)) << "round " << round;
    }
}

TEST(MoveSearch, ClearsALineFirstSoTheLastShapeFits) {
    // Row 0 is free, and two cells above its left end: the square fits there at once, but then
    // the two bars no longer fill row 0. Only bars first, the row cleared, then the square
    // places all three. A free cell in each column keeps the columns from filling.
    Mask board = Draw({".#####.#",
                       "#.######",
                       "##.#####",
                       "###.####",
                       "####.###",
                       "#####.##",
                       "..#####.",
                       "........"});
    std::array<Piece, 3> tray{Shape({"##", "##"}), Shape({"#####"}), Shape({"###"})};
    MoveSearch search;
    Plan plan = search.Best(board, tray);
    ASSERT_EQ(plan.steps, 3);
    EXPECT_EQ(plan.step[2].slot, 0);
    EXPECT_EQ(plan.step[0].lines + plan.step[1].lines, 1);
    EXPECT_EQ(plan.points, 4 + 5 + 3 + 10);
    // The square went where the cleared row left room.
    EXPECT_EQ(plan.step[2].col, 0);
    EXPECT_EQ(plan.step[2].row, 0);
    // The plain pick only looks at one shape.
    Plan greedy = search.Greedy(board, tray);
    EXPECT_EQ(greedy.steps, 1);
}

TEST(MoveSearch, PlacesWhatItCanWhenNotAllShapesFit) {
    // Two lone free cells in every row and every column: a single block fits and fills no
    // line, the bar never fits.
    Mask board = 0;
    for (int c = 0; c < kSide; ++c)
        for (int r = 0; r < kSide; ++r)
            if ((c + r) % 4 != 0) board |= CellMask(c, r);
    std::array<Piece, 3> tray{Shape({"###"}), Shape({"#"}), Piece{}};
    Plan plan = MoveSearch().Best(board, tray);
    ASSERT_EQ(plan.steps, 1);
    EXPECT_EQ(plan.step[0].slot, 1);
    std::array<Piece, 3> none{Shape({"###"}), Piece{}, Piece{}};
    EXPECT_FALSE(MoveSearch().Best(board, none).Found());
    EXPECT_FALSE(MoveSearch().Best(board, {}).Found());
}

// The slow way: a grid of cells, every order, every placement, lines cleared cell by cell.
struct Slow {
    const std::array<Piece, 3>& tray;
    const Weights& w;
    int bestSteps = 0;
    long bestValue = 0;

    static Mask ToMask(const std::array<std::array<bool, 8>, 8>& g) {
        Mask m = 0;
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 8; ++r)
                if (g[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]) m |= CellMask(c, r);
        return m;
    }
    void Leaf(const std::array<std::array<bool, 8>, 8>& g, int steps, int points) {
        if (steps == 0) return;
        long v = static_cast<long>(points) * w.point + Evaluate(ToMask(g), w);
        if (steps > bestSteps || (steps == bestSteps && v > bestValue)) {
            bestSteps = steps;
            bestValue = v;
        }
    }
    void Go(std::array<std::array<bool, 8>, 8> g, std::vector<int> left, int steps, int points) {
        if (left.empty()) return Leaf(g, steps, points);
        bool anyPlaced = false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            const Piece& p = tray[static_cast<std::size_t>(left[i])];
            std::vector<int> rest = left;
            rest.erase(rest.begin() + static_cast<long>(i));
            for (int c = 0; c + p.width <= 8; ++c)
                for (int r = 0; r + p.height <= 8; ++r) {
                    bool ok = true;
                    for (int x = 0; x < p.width && ok; ++x)
                        for (int y = 0; y < p.height && ok; ++y)
                            if ((p.mask & CellMask(x, y)) && g[static_cast<std::size_t>(c + x)][static_cast<std::size_t>(r + y)]) ok = false;
                    if (!ok) continue;
                    anyPlaced = true;
                    auto h = g;
                    for (int x = 0; x < p.width; ++x)
                        for (int y = 0; y < p.height; ++y)
                            if (p.mask & CellMask(x, y)) h[static_cast<std::size_t>(c + x)][static_cast<std::size_t>(r + y)] = true;
                    std::array<bool, 8> fullCol{}, fullRow{};
                    int lines = 0;
                    for (int k = 0; k < 8; ++k) {
                        fullCol[static_cast<std::size_t>(k)] = fullRow[static_cast<std::size_t>(k)] = true;
                        for (int j = 0; j < 8; ++j) {
                            if (!h[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)]) fullCol[static_cast<std::size_t>(k)] = false;
                            if (!h[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)]) fullRow[static_cast<std::size_t>(k)] = false;
                        }
                        lines += fullCol[static_cast<std::size_t>(k)] + fullRow[static_cast<std::size_t>(k)];
                    }
                    for (int x = 0; x < 8; ++x)
                        for (int y = 0; y < 8; ++y)
                            if (fullCol[static_cast<std::size_t>(x)] || fullRow[static_cast<std::size_t>(y)]) h[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = false;
                    Go(h, rest, steps + 1, points + p.blocks + 5 * lines * (lines + 1));
                }
        }
        if (!anyPlaced) Leaf(g, steps, points);
    }
};

TEST(MoveSearch, AgreesWithTryingEverythingTheSlowWay) {
    const std::vector<std::vector<std::string>> shapes{
        {"#"}, {"##"}, {"#", "#"}, {"###", "###", "###"}, {"#####"}, {"##", "##"}, {"###"},
        {".#", "##"}, {"###", ".#."}, {"#", "#", "#", "#"}, {"##.", ".##"}, {"###", "#..", "#.."},
    };
    std::mt19937 rng(7);
    MoveSearch search;
    for (int round = 0; round < 60; ++round) {
        // Boards from nearly empty to crowded, with no line full to start with.
        std::array<std::array<bool, 8>, 8> g{};
        const int fill = 10 + round % 5 * 12;
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 8; ++r) g[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = static_cast<int>(rng() % 100) < fill;
        Mask board = Slow::ToMask(g);
        board &= ~FullLines(board).cells;
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 8; ++r) g[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = board & CellMask(c, r);
        std::array<Piece, 3> tray;
        for (auto& p : tray) p = Shape(shapes[rng() % shapes.size()]);
        if (round % 7 == 3) tray[1] = tray[0];  // two equal shapes
        if (round % 11 == 5) tray[2] = Piece{};  // a slot already placed
        Weights w;
        Slow slow{tray, w};
        std::vector<int> live;
        for (int k = 0; k < 3; ++k)
            if (!tray[static_cast<std::size_t>(k)].Empty()) live.push_back(k);
        slow.Go(g, live, 0, 0);
        Plan plan = search.Best(board, tray);
        ASSERT_EQ(plan.steps, slow.bestSteps) << "round " << round;
        if (plan.steps) {
            EXPECT_EQ(plan.value, slow.bestValue) << "round " << round;
        }

        // Replaying the plan's steps on the board reaches its board and its points.
        Mask b = board;
        int points = 0;
        for (int s = 0; s < plan.steps; ++s) {
            const Step& st = plan.step[static_cast<std::size_t>(s)];
            const Piece& p = tray[static_cast<std::size_t>(st.slot)];
            ASSERT_NE(p.Fits(b) & CellMask(st.col, st.row), 0u) << "round " << round << " step " << s;
            Mask placed = b | p.At(BitOf(st.col, st.row));
            Lines l = FullLines(placed);
            EXPECT_EQ(l.count, st.lines);
            points += PlacementPoints(p.blocks, l.count);
            b = placed & ~l.cells;
        }
        EXPECT_EQ(b, plan.board);
        EXPECT_EQ(points, plan.points);

        // The same search a first placement at a time finds the same plan.
        MoveSearch sliced;
        sliced.Start(board, tray);
        while (!sliced.Resume(1)) {
        }
        EXPECT_EQ(sliced.Result().steps, plan.steps) << "round " << round;
        EXPECT_EQ(sliced.Result().value, plan.value) << "round " << round;
        EXPECT_EQ(sliced.Result().step[0].slot, plan.step[0].slot) << "round " << round;
        EXPECT_EQ(sliced.Result().step[0].col, plan.step[0].col) << "round " << round;
        EXPECT_EQ(sliced.Result().step[0].row, plan.step[0].row) << "round " << round;
    }
}

}  // namespace
}  // namespace qm::search
