// The board's occupancy bitboard against its cells, and its placement answers against a plain
// cell-by-cell search written here: through random whole games (landings, line clears, the magic
// block, the continue, a restart that restores the saved game, the tutorial layouts, new games)
// and on boards filled by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "board/BoardFixture.h"
#include "game/GameFixture.h"
#include "rules/ShapeTemplates.h"

namespace qmtest {
namespace {

using qm::MyAxis;
using Offsets = std::vector<MyAxis>;

// Bit x·H + y for every taken cell.
std::uint64_t CellsMask(qm::Board& b) {
    std::uint64_t m = 0;
    const int h = b.m_BoardHeight;
    for (int x = 0; x < b.m_BoardWidth; ++x)
        for (int y = 0; y < h; ++y)
            if (b.GetTile(x, y)->Value != 0) m |= std::uint64_t{1} << (x * h + y);
    return m;
}

bool Free(qm::Board& b, int x, int y) {
    const qm::Tile* t = b.GetTile(x, y);
    return t && t->Value == 0;
}

// Some translation puts every offset on a free cell (only those that bring every block onto
// the grid's span are worth trying).
bool NaiveFits(qm::Board& b, const Offsets& offs) {
    int loX = 0, hiX = 0, loY = 0, hiY = 0;
    for (const MyAxis& o : offs) {
        loX = std::min(loX, o.X), hiX = std::max(hiX, o.X);
        loY = std::min(loY, o.Y), hiY = std::max(hiY, o.Y);
    }
    for (int i = -hiX; i < b.m_BoardWidth - loX; ++i)
        for (int j = -hiY; j < b.m_BoardHeight - loY; ++j) {
            bool ok = true;
            for (const MyAxis& o : offs) ok = ok && Free(b, i + o.X, j + o.Y);
            if (ok) return true;
        }
    return false;
}

// The first anchor cell (columns outer, rows inner) at which every offset lands on a free cell.
std::optional<std::vector<MyAxis>> NaivePlace(qm::Board& b, const Offsets& offs) {
    for (int i = 0; i < b.m_BoardWidth; ++i)
        for (int j = 0; j < b.m_BoardHeight; ++j) {
            std::vector<MyAxis> cells;
            for (const MyAxis& o : offs)
                if (Free(b, i + o.X, j + o.Y)) cells.emplace_back(i + o.X, j + o.Y);
            if (cells.size() == offs.size()) return cells;
        }
    return std::nullopt;
}

// Counter-clockwise by `rot` degrees (a multiple of −90): −90 takes (x, y) to (y, −x).
Offsets Turn(const Offsets& offs, int rot) {
    Offsets out;
    for (MyAxis o : offs) {
        for (int r = 0; r < ((-rot / 90) % 4 + 4) % 4; ++r) o = MyAxis(o.Y, -o.X);
        out.push_back(o);
    }
    return out;
}

// Every template, and each shifted so that its box leaves out (0, 0) (there the anchor of a turned
// search may lie off the grid, which that search does not try); a bar and a slab.
std::vector<Offsets> AllShapes() {
    std::vector<Offsets> out;
    for (const auto* list : {&qm::ShapeTemplates::Normal(), &qm::ShapeTemplates::Quest()})
        for (const auto& t : *list) {
            Offsets o, shifted;
            for (const auto& b : qm::ShapeTemplates::Parse(t.picture)) {
                o.emplace_back(b.x, b.y);
                shifted.emplace_back(b.x + 2, b.y - 1);
            }
            out.push_back(o);
            out.push_back(shifted);
        }
    // Longer than any grid side here, and more blocks than the bitboard search keeps per shape.
    Offsets bar, slab;
    for (int i = 0; i < 11; ++i) bar.emplace_back(i, 0);
    for (int i = 0; i < 18; ++i) slab.emplace_back(i % 6, i / 6);
    out.push_back(bar);
    out.push_back(slab);
    return out;
}

std::optional<std::vector<MyAxis>> AsCells(const qm::FitList& f) {
    if (!f) return std::nullopt;
    std::vector<MyAxis> out;
    for (const qm::Tile* t : *f) out.emplace_back(t->X, t->Y);
    return out;
}

// The bitboard, and every shape's answers in all four turns, against the cells.
void ExpectInStep(qm::Board& b, const std::vector<Offsets>& shapes, const char* when) {
    ASSERT_EQ(b.Occupancy(), CellsMask(b)) << when;
    for (const Offsets& s : shapes)
        for (int rot : {0, -90, -180, -270}) {
            const Offsets turned = Turn(s, rot);
            ASSERT_EQ(b.CheckShapeFitable(turned), NaiveFits(b, turned)) << when << " turn " << rot;
            const qm::Board::FitMask mask = b.FitMaskOf(turned);
            const bool maskable = turned.size() <= 16;
            ASSERT_EQ(b.IsCurrent(mask), maskable) << when << " turn " << rot;
            if (maskable) {
                ASSERT_EQ(b.CheckShapeFitable(mask), NaiveFits(b, turned)) << when << " turn " << rot;
            }
            ASSERT_EQ(AsCells(b.TryRotate(s, rot)), NaivePlace(b, turned)) << when << " turn " << rot;
        }
}

class BoardOccupancy : public GameFixture {
protected:
    std::mt19937 rng{8};
    std::vector<Offsets> shapes = AllShapes();

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // Runs game time, the bitboard and the tray shapes' answers checked after every frame.
    void Run(double seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            Frames(1);
            ASSERT_EQ(board().Occupancy(), CellsMask(board())) << "frame " << f;
            for (qm::Shape* s : gm().m_TrayBlocks) {
                if (!s || s->placed) continue;
                Offsets o;
                for (const qm::ShapeBlock* blk : s->m_Blocks) o.emplace_back(blk->X, blk->Y);
                ASSERT_EQ(board().CheckShapeFitable(s->m_Blocks), NaiveFits(board(), o));
                ASSERT_EQ(s->HasPlaceOnBoard(), NaiveFits(board(), o)) << "the shape's kept mask";
            }
        }
    }

    qm::Shape* SomeTrayShape() {
        std::vector<qm::Shape*> open;
        for (qm::Shape* s : gm().m_TrayBlocks)
            if (s && !s->placed && !s->doingFit && s->m_Value != 999) open.push_back(s);
        return open.empty() ? nullptr : open[static_cast<std::size_t>(Pick(static_cast<int>(open.size())))];
    }

    // Lands the shape at a random free place (a random box position for the magic block).
    bool Land(qm::Shape& s, bool magic) {
        Offsets offs;
        for (const qm::ShapeBlock* b : s.m_Blocks) offs.emplace_back(b->X, b->Y);
        std::vector<qm::TileList> places;
        for (int i = -8; i < 8; ++i)
            for (int j = -8; j < 8; ++j) {
                qm::TileList cells;
                for (const MyAxis& o : offs) {
                    qm::Tile* t = board().GetTile(i + o.X, j + o.Y);
                    if (t && (magic || t->Value == 0)) cells.push_back(t);
                }
                if (cells.size() == offs.size()) places.push_back(cells);
            }
        if (places.empty()) return false;
        if (magic) {
            gm().m_CurrentMagicBlock = &s;
            gm().UseMagicBlock();
        }
        s.FitToTheBoard(places[static_cast<std::size_t>(Pick(static_cast<int>(places.size())))]);
        return true;
    }

    void Restart() {
        scene().prefs().Save();
        app.reset();
        qm::GameOptions o;
        o.seed = 5;
        app = std::make_unique<qm::GameApp>(services, o);
        app->Start();
    }
};

TEST_F(BoardOccupancy, StaysInStepWithTheCellsThroughRandomGames) {
    StartGame();
    WaitTray();
    int landings = 0, clears = 0, games = 0;
    for (int step = 0; step < 120; ++step) {
        SCOPED_TRACE(step);
        const long scoreBefore = gm().m_Score;
        if (!gm().m_Playing) {
            Run(3);
            gm().Reset();
            ++games;
        } else if (const int op = Pick(20); op == 0) {
            Restart();
        } else if (op == 1) {
            board().SetupTutorial(Pick(4));
            ExpectInStep(board(), shapes, "tutorial layout");
            board().EnableTiles();
            gm().Reset();
        } else if (op == 2) {
            gm().OnPlayOn(true);  // the continue clears the middle
        } else if (op == 4) {
            if (qm::Shape* s = SomeTrayShape()) s->Rotate();  // its kept mask must follow the turn
        } else if (qm::Shape* s = SomeTrayShape()) {
            const bool magic = op == 3;
            if (Land(*s, magic)) ++landings;
        }
        Run(0.5 + 0.1 * Pick(6));  // a landing, a burst, a dealing may still be under way
        if (gm().m_Score - scoreBefore >= 10) ++clears;
        ExpectInStep(board(), shapes, "after a step");
        if (HasFatalFailure()) return;
    }
    // The run did what it is for.
    EXPECT_GT(landings, 45);
    EXPECT_GT(clears, 2);
    EXPECT_GT(games, 0);
}

TEST(BoardOccupancyGrids, AMaskHoldsOnlyForTheGridItWasMadeOn) {
    BoardFixture f;
    const Offsets ell{{0, 0}, {0, 1}, {1, 0}};
    const qm::Board::FitMask mask = f.board->FitMaskOf(ell);
    ASSERT_TRUE(f.board->IsCurrent(mask));
    f.board->InitBoard();  // a new grid, even of the same size
    EXPECT_FALSE(f.board->IsCurrent(mask));
    EXPECT_TRUE(f.board->IsCurrent(f.board->FitMaskOf(ell)));
    EXPECT_TRUE(f.board->CheckShapeFitable(f.board->FitMaskOf(Offsets{}))) << "an empty shape fits";
}

TEST(BoardOccupancyGrids, HandFilledBoardsAnswerAsTheCellSearch) {
    const std::vector<Offsets> shapes = AllShapes();
    BoardFixture f;
    std::mt19937 rng(809);
    for (int step = 0; step < 40; ++step) {
        const int fill = static_cast<int>(rng() % 100);  // percent of cells taken
        for (int x = 0; x < f.board->m_BoardWidth; ++x)
            for (int y = 0; y < f.board->m_BoardHeight; ++y) {
                if (static_cast<int>(rng() % 100) < fill)
                    f.board->ShowTileBlock(x, y, 1 + static_cast<int>(rng() % 19));
                else if (rng() % 2)
                    f.board->HideTileBlock(x, y);
            }
        ExpectInStep(*f.board, shapes, "filled");
        f.board->Explosion(2);  // full lines free at once
        ExpectInStep(*f.board, shapes, "cleared");
        f.Seconds(0.6);
        if (step % 7 == 6) f.board->Reset();
        if (testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace qmtest
