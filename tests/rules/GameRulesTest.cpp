// The rules one at a time on small boards: placing and clearing with their points and stars,
// the deal's bands and guarantees, the end of a move, the continue, rotations, the magic block,
// the tutorial's steps and the saved game's text.
#include <gtest/gtest.h>

#include <algorithm>

#include "rules/Bot.h"
#include "rules/Game.h"

namespace {

using namespace qm::rules;
using K = Event::Kind;

int CountOf(const Events& ev, K kind) {
    return static_cast<int>(std::count_if(ev.begin(), ev.end(), [kind](const Event& e) { return e.kind == kind; }));
}

// A game after the tutorial with a chosen tray (ids) and board.
struct Fixture {
    Random random{7};
    Game game{random};
    explicit Fixture(std::array<int, 3> tray = {0, 0, 0}) {
        game.ReadPrefs({{"key_tutorial", 4}});
        game.Start("");
        for (std::size_t i = 0; i < 3; ++i)
            game.state().tray[i] = tray[i] < 0 ? TraySlot{} : TraySlot{false, MakePiece(tray[i])};
    }
    void Fill(std::uint64_t cells, int colour = 2) {
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y)
                if (cells & CellBit(x, y)) game.state().board.Set(x, y, colour, false);
    }
};

TEST(Rules, PlacingScoresABlockEachAndClearsFullLinesAtOnce) {
    struct Case {
        const char* name;
        std::uint64_t filled;  // before the single block goes on (0, 0)
        int lines;
        int points;  // 1 for the block + 5·L·(L+1)
    } cases[] = {
        {"no line", 0, 0, 1},
        {"a row", RowMask(0) & ~CellBit(0, 0), 1, 1 + 10},
        {"a row and a column through the cell", (RowMask(0) | ColumnMask(0)) & ~CellBit(0, 0), 2, 1 + 30},
    };
    for (const Case& c : cases) {
        Fixture f({0, 0, 0});
        f.Fill(c.filled);
        Events ev = f.game.Place(0, 0, 0);
        EXPECT_EQ(f.game.state().score, c.points) << c.name;
        EXPECT_EQ(CountOf(ev, K::LinesCleared), c.lines > 0 ? 1 : 0) << c.name;
        if (c.lines > 0) {
            EXPECT_EQ(f.game.state().board.taken, 0u) << c.name;
        }
    }
}

TEST(Rules, StarsOnClearedCellsAreWonAtTheClearAndEverySixthIsARotation) {
    Fixture f({0, 0, 0});
    f.Fill(RowMask(0) & ~CellBit(0, 0));
    for (int x = 1; x <= 6; ++x) f.game.state().board.stars |= CellBit(x, 0);
    f.game.state().rotateProgress = 1;
    Events ev = f.game.Place(0, 0, 0);
    EXPECT_EQ(CountOf(ev, K::StarWon), 6);
    EXPECT_EQ(CountOf(ev, K::RotationEarned), 1);
    EXPECT_EQ(f.game.state().starsTotal, 6);
    EXPECT_EQ(f.game.state().rotateCount, 1);
    EXPECT_EQ(f.game.state().rotateProgress, 1);
    // The saved game holds them at once: nothing waits on a star's flight.
    EXPECT_NE(f.game.SaveText().find("\"rotateProgress\":1,\"rotateCount\":1"), std::string::npos);
}

TEST(Rules, APlacedTrayIsDealtAgainAndTheFirstSlotAlwaysHasAPlace) {
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        Random r(seed);
        Game g(r);
        g.ReadPrefs({{"key_tutorial", 4}});
        g.Start("");
        // Everything taken but one cell: only the single block has a place.
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y)
                if (x != 3 || y != 3) g.state().board.Set(x, y, 1, false);
        g.state().board.Clear(0, 0);  // two free cells, not in a line with each other's row
        g.Deal();
        EXPECT_TRUE(g.SlotFits(0)) << seed;
        int large = 0;
        for (const TraySlot& t : g.state().tray) large += IsLarge(t.piece.id);
        EXPECT_LE(large, 1) << seed;
    }
}

TEST(Rules, DealingBandsByScore) {
    EXPECT_EQ(Game::DealableCount(0), NormalCount() - 7);
    EXPECT_EQ(Game::DealableCount(300), NormalCount() - 7);
    EXPECT_EQ(Game::DealableCount(301), NormalCount() - 4);
    EXPECT_EQ(Game::DealableCount(501), NormalCount() - 2);
    EXPECT_EQ(Game::DealableCount(801), NormalCount());
    Fixture f;
    f.game.state().questShapeOn[5] = true;
    f.game.state().questShapeOn[2] = true;
    EXPECT_TRUE(f.game.QuestCandidates(300).empty());
    EXPECT_EQ(f.game.QuestCandidates(301), (std::vector<int>{2, 5}));
}

// Taken where x + y is even, free where it is odd, but (2, 0) free and (2, 1) taken: no row
// or column is full, single blocks fit, two upright fit nowhere, two lying fit at (1, 0).
std::uint64_t PairBoard() {
    std::uint64_t taken = 0;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if ((x + y) % 2 == 0) taken |= CellBit(x, y);
    return (taken & ~CellBit(2, 0)) | CellBit(2, 1);
}

TEST(Rules, TheMoveEndsInASuggestionAContinueOfferOrTheGameOver) {
    struct Case {
        const char* name;
        int rotations;
        bool video, playOn;
        K want;
        bool playing;
    } cases[] = {
        {"no rotation, no video", 0, false, false, K::GameOver, false},
        {"a video ready", 0, true, false, K::ContinueOffered, false},
        {"the continue used", 0, true, true, K::GameOver, false},
        {"a rotation and a turn that fits", 1, false, false, K::Suggested, true},
    };
    for (const Case& c : cases) {
        Fixture f({0, 2, -1});
        f.Fill(PairBoard());
        f.game.state().rotateCount = c.rotations;
        f.game.state().playOn = c.playOn;
        Events ev = f.game.Place(0, 7, 0, c.video);
        EXPECT_EQ(CountOf(ev, c.want), 1) << c.name;
        EXPECT_EQ(f.game.state().playing, c.playing) << c.name;
        EXPECT_EQ(f.game.SaveText().empty(), !c.playing) << c.name;
    }
}

TEST(Rules, ARotationEarnedByTheMoveItselfSavesThatMove) {
    // Row 0 one short, with six stars; above it free cells alternate, so after the clear five
    // upright fit nowhere, while five lying would fit the emptied row.
    Fixture f({0, 23, -1});
    f.Fill(RowMask(0) & ~CellBit(0, 0));
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 1; y < kBoardHeight; ++y)
            if ((x + y) % 2 == 0) f.Fill(CellBit(x, y));
    for (int x = 1; x <= 6; ++x) f.game.state().board.stars |= CellBit(x, 0);
    Events ev = f.game.Place(0, 0, 0);
    EXPECT_EQ(CountOf(ev, K::RotationEarned), 1);
    // Counted at the clear, it is in stock for the move's end: the five lying is suggested.
    EXPECT_EQ(CountOf(ev, K::Suggested), 1);
    EXPECT_EQ(CountOf(ev, K::GameOver), 0);
    EXPECT_TRUE(f.game.state().playing);
    EXPECT_EQ(f.game.state().rotateCount, 1);
}

TEST(Rules, AGameOnTheSideLeavesTheRecordsAlone) {
    Fixture f({0, 0, 0});
    GameState& s = f.game.state();
    s.keepsRecords = false;
    s.questShapeOn[9] = true;
    f.Fill(RowMask(0) & ~CellBit(0, 0));
    for (int x = 1; x <= 6; ++x) s.board.stars |= CellBit(x, 0);
    Events ev = f.game.Place(0, 0, 0);
    EXPECT_EQ(s.score, 11);
    EXPECT_EQ(s.highScore, 0);
    EXPECT_FALSE(s.newBest);
    EXPECT_EQ(CountOf(ev, K::NewBest) + CountOf(ev, K::QuestDone), 0);
    EXPECT_EQ(s.starsTotal, 0) << "the stars over all games stay";
    EXPECT_EQ(s.rotateCount, 1) << "the meter still fills";
    f.game.StartRotateMode();
    EXPECT_TRUE(s.rotating);
    EXPECT_EQ(s.rotationsUsed, 0);
    EXPECT_TRUE(f.game.QuestCandidates(1000).empty()) << "no reward shape is dealt";
}

TEST(Rules, ContinueClearsTheMiddleOnceAGame) {
    Fixture f({0, 2, -1});
    f.Fill(PairBoard());
    f.game.state().board.stars |= CellBit(2, 2);
    ASSERT_EQ(CountOf(f.game.Place(0, 7, 0, true), K::ContinueOffered), 1);
    Events ev = f.game.Continue(true, true);
    EXPECT_TRUE(f.game.state().playing);
    EXPECT_TRUE(f.game.state().playOn);
    EXPECT_EQ(CountOf(ev, K::StarWon), 1);
    for (int x = 2; x <= 5; ++x)
        for (int y = 2; y <= 5; ++y) EXPECT_FALSE(f.game.state().board.Taken(x, y));
    // The pair now fits the middle, so the cells of column 1 beside it go too.
    for (int y = 2; y <= 5; ++y) EXPECT_FALSE(f.game.state().board.Taken(1, y));
    EXPECT_TRUE(f.game.state().board.Taken(1, 1));
    // Declined: the game is over.
    Fixture g({0, 2, -1});
    g.Fill(PairBoard());
    g.game.Place(0, 7, 0, true);
    EXPECT_EQ(CountOf(g.game.Continue(false), K::GameOver), 1);
    EXPECT_FALSE(g.game.state().playing);
}

TEST(Rules, RotateModeCostsARotationAndTurnsClockwiseUntilAPlacement) {
    Fixture f({8, -1, -1});
    EXPECT_TRUE(f.game.StartRotateMode().empty());  // none in stock
    f.game.state().rotateCount = 1;
    EXPECT_EQ(CountOf(f.game.StartRotateMode(), K::RotateModeOn), 1);
    EXPECT_EQ(f.game.state().rotateCount, 0);
    EXPECT_EQ(f.game.state().rotationsUsed, 1);
    Piece want = MakePiece(8);
    want.TurnClockwise();
    f.game.Rotate(0);
    const Piece& got = f.game.state().tray[0].piece;
    ASSERT_EQ(got.blocks.size(), want.blocks.size());
    for (std::size_t i = 0; i < got.blocks.size(); ++i) {
        EXPECT_EQ(got.blocks[i].x, want.blocks[i].x);
        EXPECT_EQ(got.blocks[i].y, want.blocks[i].y);
    }
    // (x, y) becomes (y, -x): the L's top block (1, 1) goes to (1, -1).
    EXPECT_EQ(got.blocks[0].x, 1);
    EXPECT_EQ(got.blocks[0].y, -1);
    EXPECT_EQ(got.turns, 1);
    EXPECT_NE(f.game.SaveText().find("\"trayTurns\":[1,0,0]"), std::string::npos);
    f.game.Place(0, 3, 3);
    EXPECT_FALSE(f.game.state().rotating);
}

TEST(Rules, AMagicBlockLiesOnTakenCellsAndClearsThem) {
    Fixture f({5, 0, -1});
    f.Fill(CellBit(0, 0) | CellBit(1, 1));
    f.game.state().board.stars |= CellBit(1, 1);
    EXPECT_FALSE(f.game.CanPlace(0, 0, 1));
    f.game.UseMagic(0);
    ASSERT_TRUE(f.game.CanPlace(0, 0, 1));  // the 2 × 2 square's first block is its top left
    Events ev = f.game.Place(0, 0, 1);
    EXPECT_EQ(f.game.state().board.taken, 0u);
    EXPECT_EQ(CountOf(ev, K::StarWon), 1);
    EXPECT_EQ(f.game.state().score, 4);
}

TEST(Rules, TheTutorialsFourStepsAcceptTheirOneMoveAndThenDeal) {
    Random r(3);
    Game g(r);
    g.ReadPrefs(nlohmann::json::object());
    g.Start("");
    ASSERT_TRUE(g.state().doingTutorial);
    // Step: the move (slot 1, first block's cell) that finishes it, and a cell outside its
    // lit cells that it refuses.
    struct Step {
        int col, row, turns;
        int offCol, offRow;
    } steps[] = {{5, 4, 0, 0, 0}, {6, 4, 0, 0, 0}, {3, 3, 0, 0, 0}, {4, 3, 1, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g.state().tutorialStep, i);
        EXPECT_FALSE(g.CanPlace(1, steps[i].offCol, steps[i].offRow)) << i;
        EXPECT_FALSE(g.CanPlace(0, steps[i].col, steps[i].row)) << i;
        if (steps[i].turns) {
            ASSERT_GE(g.state().rotateCount, 1) << "the stars of steps 1 and 2 bring a rotation";
            g.StartRotateMode();
            g.Rotate(1);
        }
        ASSERT_TRUE(g.CanPlace(1, steps[i].col, steps[i].row)) << i;
        Events ev = g.Place(1, steps[i].col, steps[i].row);
        EXPECT_EQ(CountOf(ev, K::LinesCleared), 1) << i;
        EXPECT_EQ(CountOf(ev, K::TrayDealt), 0) << i;
        if (i == 1) {
            nlohmann::json half = nlohmann::json::object();
            g.WritePrefs(half);
            EXPECT_FALSE(half.contains("key_tutorial")) << "a quit half-way starts the tutorial again";
        }
        g.NextTutorialStep();
    }
    EXPECT_FALSE(g.state().doingTutorial);
    EXPECT_EQ(g.state().tutorialStep, 4);
    EXPECT_TRUE(g.SlotFits(0));
    nlohmann::json prefs = nlohmann::json::object();
    g.WritePrefs(prefs);
    EXPECT_EQ(prefs["key_tutorial"], 4);
}

TEST(Rules, TheSavedGameReadsBackToTheSameText) {
    Random r(11);
    Game g(r);
    g.ReadPrefs({{"key_tutorial", 4}});
    g.Start("");
    BotRecord rec;
    ASSERT_TRUE(PlayGame(g, rec, 30));
    ASSERT_TRUE(g.state().playing);
    g.state().rotateCount = 2;
    g.StartRotateMode();
    for (int k = 0; k < 3; ++k)
        if (!g.state().tray[static_cast<std::size_t>(k)].empty) g.Rotate(k);
    const std::string text = g.SaveText();
    Random r2(99);
    Game h(r2);
    h.ReadPrefs({{"key_tutorial", 4}});
    h.Start(text);
    EXPECT_EQ(h.SaveText(), text);
    EXPECT_EQ(h.state().board, g.state().board);
    // A text that does not read is kept aside and a fresh game begins.
    Random r3(5);
    Game bad(r3);
    bad.ReadPrefs({{"key_tutorial", 4}});
    Events ev = bad.Start("{\"board\":1}");
    EXPECT_EQ(CountOf(ev, K::SaveRejected), 1);
    nlohmann::json prefs = nlohmann::json::object();
    bad.WritePrefs(prefs);
    EXPECT_EQ(prefs["key_save_game_corrupt"], "{\"board\":1}");
    EXPECT_NE(prefs["key_save_game"].get<std::string>(), "");
}

}  // namespace
