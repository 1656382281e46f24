// The board's feedback and end of a turn: landing preview, suggestion outline, the end-of-game
// fade wave, and the continue that clears the middle.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "board/BoardFixture.h"

using qm::MyAxis;
using qmtest::BoardFixture;

namespace {

// Must equal the step that BoardFixture::Frames passes to RunFrame, because the fade test turns
// counts of frames into seconds with it.
constexpr double kFrame = 1.0 / 60.0;

// Three hovers follow each other on one board without a reset, so each SetHover must also undo
// whatever the one before it left behind.
TEST(BoardHover, PreviewsTheLandingAndTheLinesItWouldComplete) {
    BoardFixture f;
    // Pictures run top row first, so the last string is y = 0: seven blocks with only (7, 0) free.
    // The 3 in the string above stands at (6, 1).
    f.SetBoard({"........", "........", "........", "........", "........", "........", "......3.", "1111111."});
    f.board->SetHover(f.Cells({{7, 0}, {7, 1}}), 4);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            const qm::BlockTile* b = f.board->board[x][y].Block;
            const bool target = x == 7 && (y == 0 || y == 1);
            EXPECT_EQ(b->IsHoverShown(), target) << x << "," << y;
            // Row 0 would be complete: its blocks take the dropped colour and glow. Row 1 would not.
            const bool line = y == 0;
            // The free cell (7, 0) belongs to the completed row as well, so all eight cells of row
            // 0 must glow, not just the seven filled ones.
            EXPECT_EQ(b->IsGlowShown(), line) << x << "," << y;
        }
    // Colours count from 1 and the sprite list from 0, so dropped colour 4 is colours[3].
    EXPECT_EQ(f.board->board[7][0].Block->m_Hover->sprite(), f.colours[3]);
    EXPECT_NEAR(f.board->board[7][0].Block->m_Hover->color().a, 0.45f, 1e-6);
    EXPECT_EQ(f.board->board[0][0].Block->BlockSprite(), f.colours[3]);
    EXPECT_NEAR(f.board->board[0][0].Block->m_Glow->color().a, 0.7f, 1e-6);
    // Row 1 is touched by the drop but stays incomplete, so its block of colour 3 keeps its own
    // sprite.
    EXPECT_EQ(f.board->board[6][1].Block->BlockSprite(), f.colours[2]);

    // One cell aside: nothing would complete, so the row is itself again.
    f.board->SetHover(f.Cells({{6, 2}, {6, 3}}), 4);
    // No HideAllHover came in between: moving the hover is enough to give row 0 its own colour
    // back and to drop the old marks.
    EXPECT_EQ(f.board->board[0][0].Block->BlockSprite(), f.colours[0]);
    EXPECT_FALSE(f.board->board[0][0].Block->IsGlowShown());
    EXPECT_FALSE(f.board->board[7][0].Block->IsHoverShown());
    EXPECT_TRUE(f.board->board[6][3].Block->IsHoverShown());

    // The magic block shows the destroyer image on what it covers and previews no line.
    f.board->SetHover(f.Cells({{6, 0}, {7, 0}}), 999);
    // Cell (6, 0) is filled, yet it is marked: with the value 999 the hover also covers occupied
    // cells.
    EXPECT_EQ(f.board->board[6][0].Block->m_Hover->sprite(), f.destroyer);
    EXPECT_EQ(f.board->board[0][0].Block->BlockSprite(), f.colours[0]);
    f.board->HideAllHover();
    f.board->RestoreBlockSprites();
    EXPECT_FALSE(f.board->board[6][0].Block->IsHoverShown());
}

TEST(BoardHover, ADropWhileTheLinePreviewShowsClearsTheLineWithItsGlow) {
    BoardFixture f;
    f.SetBoard({"........", "........", "........", "........", "........", "........", "........", "1111111."});
    // This single block stays in the tray when the other one is dropped, so the turn ends with a
    // shape left that still has a place.
    f.MakeShape({{0, 0}}, 9);
    qm::Shape* s = f.MakeShape({{0, 0}}, 4);
    f.board->SetHover(f.Cells({{7, 0}}), 4);
    f.board->HideAllHover();  // the release hides the hover marks; the line keeps its preview
    s->FitToTheBoard(f.Cells({{7, 0}}));
    // 14 frames are about 0.23 s: the drop has landed by then, and the block at (3, 0) must still
    // carry the previewed colour.
    f.Frames(14);
    EXPECT_EQ(f.board->board[3][0].Block->BlockSprite(), f.colours[3]) << "the line clears in the dropped colour";
    // Another 30 frames let the clearing finish. A glow still up afterwards would be left over
    // from the preview.
    f.Seconds(0.5);
    for (int x = 0; x < 8; ++x) {
        EXPECT_FALSE(f.board->board[x][0].Block->IsGlowShown()) << x;
        EXPECT_FALSE(f.board->board[x][0].Block->IsBlockShown()) << x;
    }
}

// The three cells form an L. An edge shows only where the neighbour on that side is not in the
// list, and the markers keep the order of the list.
TEST(BoardSuggest, OutlinesOnlyTheOuterEdgesAndReplacesTheLastOutline) {
    BoardFixture f;
    f.board->CreateSuggestBorder(f.Cells({{2, 2}, {3, 2}, {2, 3}}));
    ASSERT_EQ(f.board->suggestObjects.size(), 3u);
    struct Edges {
        bool top, down, left, right;
    };
    // For (2, 2) the neighbours above and to the right are in the list, so only down and left
    // remain. The other two cells each lose the one edge they share with it.
    const Edges expected[3] = {{false, true, true, false}, {true, true, false, true}, {true, false, true, true}};
    for (int i = 0; i < 3; ++i) {
        auto* sb = f.board->suggestObjects[static_cast<std::size_t>(i)]->GetComponent<qm::SuggestBorder>();
        EXPECT_EQ(sb->m_Top->ActiveSelf(), expected[i].top) << i;
        EXPECT_EQ(sb->m_Down->ActiveSelf(), expected[i].down) << i;
        EXPECT_EQ(sb->m_Left->ActiveSelf(), expected[i].left) << i;
        EXPECT_EQ(sb->m_Righ->ActiveSelf(), expected[i].right) << i;
    }
    const eng::Vec3 p = f.board->suggestObjects[1]->transform().Position();
    EXPECT_NEAR(p.x, f.board->board[3][2].Position.x, 1e-5);
    EXPECT_NEAR(p.y, f.board->board[3][2].Position.y, 1e-5);
    // The blink: root off 0.2 s, on 0.1 s, off 0.2 s, then on for good.
    auto* root = f.board->suggestObjects[0]->GetComponent<qm::SuggestBorder>()->m_Root;
    // The checks fall inside the phases, not on their borders: at 0 s, 0.25 s (on from 0.2 to
    // 0.3), 0.35 s (off until 0.5) and 0.6 s.
    EXPECT_FALSE(root->ActiveSelf());
    f.Seconds(0.25);
    EXPECT_TRUE(root->ActiveSelf());
    f.Seconds(0.1);
    EXPECT_FALSE(root->ActiveSelf());
    f.Seconds(0.25);
    EXPECT_TRUE(root->ActiveSelf());

    f.board->CreateSuggestBorder(f.Cells({{6, 6}}));
    // One in use, not four: the three markers of the first outline went back to the pool before
    // the new one was taken.
    EXPECT_EQ(f.scene->pool().InUse("SuggestBorder"), 1);
    ASSERT_EQ(f.board->suggestObjects.size(), 1u);
    f.board->HideAllSuggest();
    EXPECT_EQ(f.scene->pool().InUse("SuggestBorder"), 0);
}

TEST(BoardEndOfTurn, SuggestsATurnedPlaceWhenRotationsAreInStock) {
    BoardFixture f;
    // No line is full; the only three free cells in a line stand in column 5.
    f.SetBoard({".11.1111", "11.111.1", ".1111111", "11111.11", "1.111.11", "11111.11", "1111.11.", "11.11111"});
    qm::Shape* bar = f.MakeShape({{0, 0}, {1, 0}, {2, 0}}, 2);
    f.gm->m_RotateCount = 1;
    // Called directly instead of through a drop: with no full line to clear, it goes straight on
    // to the check whether the tray still has a place.
    f.board->Explosion(2);
    EXPECT_TRUE(f.gm->m_Playing);
    ASSERT_EQ(f.board->suggestObjects.size(), 3u);
    // The order tells which turn was found. −90 takes (1, 0) to (0, −1), so the list runs
    // downwards from (5, 4); a turn of −270 would fill the same cells from (5, 2) upwards.
    const MyAxis at[3] = {{5, 4}, {5, 3}, {5, 2}};  // the bar turned −90 hangs down from its first block
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.CellAt(f.board->suggestObjects[static_cast<std::size_t>(i)]->transform().Position()), at[i]);
    EXPECT_EQ(bar->m_Blocks[1]->X, 1) << "the shape itself is not turned";
    EXPECT_EQ(bar->m_Blocks[1]->Y, 0);
    f.Seconds(2);
    EXPECT_TRUE(f.gm->m_Playing);
}

// Clearing row 0 frees it, but row 1 above has no two free cells side by side, so a 2 × 2 square
// finds no place there, nor higher up in the checkerboard.
TEST(BoardEndOfTurn, NothingFitsAndNoRotationEndsTheGameAfterTheBursts) {
    BoardFixture f;
    // A drop completes row 0, and the 2 × 2 square left in the tray fits nowhere afterwards.
    f.SetBoard({"1.1.1.1.", ".1.1.1.1", "1.1.1.1.", ".1.1.1.1", "1.1.1.1.", ".1.1.1.1", "1.1.1.1.", "1111111."});
    f.MakeShape({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 3);
    qm::Shape* single = f.MakeShape({{0, 0}}, 2);
    single->FitToTheBoard(f.Cells({{7, 0}}));
    while (!single->placed) f.Frames(1);
    // The check for a lost game has already run by the frame in which the shape reports itself
    // placed.
    EXPECT_FALSE(f.gm->m_Playing);
    EXPECT_TRUE(f.board->IsSequenceRunning("FadeOut"));
    // The fade waits for the last burst (0.28 s) before the first block greys.
    f.Seconds(0.25);
    // Cell (0, 1) is looked at because (0, 0) was just cleared; it is the nearest filled cell to
    // the corner where the wave starts. The two looks, at 0.25 s and 0.35 s, lie on either side of
    // the 0.28 s wait.
    EXPECT_NE(f.board->board[0][1].Block->BlockSprite(), f.lose);
    f.Seconds(0.1);
    EXPECT_EQ(f.board->board[0][1].Block->BlockSprite(), f.lose);
    f.Seconds(1.5);
    EXPECT_FALSE(f.board->IsSequenceRunning("FadeOut"));
}

// m_PlayOn records that the continue was used. Play stops in both rounds, but only the round with
// the flag already set goes straight to the fade.
TEST(BoardEndOfTurn, NothingFitsWithAVideoReadyOffersTheContinueOncePerGame) {
    for (bool used : {false, true}) {
        BoardFixture f(0.6f, {0, 0, 0}, /*rewardedReady=*/true);
        // Guards the setup: the case is about a video being ready, so the rounds mean nothing
        // unless one is loaded.
        ASSERT_TRUE(qm::AdController::Instance()->IsRewardVideoLoaded());
        f.SetBoard({"1.1.1.1.", ".1.1.1.1", "1.1.1.1.", ".1.1.1.1", "1.1.1.1.", ".1.1.1.1", "1.1.1.1.", ".1.1.1.1"});
        f.MakeShape({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 3);
        f.gm->m_PlayOn = used;
        f.board->Explosion(3);
        EXPECT_FALSE(f.gm->m_Playing) << "used " << used;
        EXPECT_EQ(f.board->IsSequenceRunning("FadeOut"), used) << "the offer waits for the player; a used one fades";
    }
}

// Samples the board once per frame and notes when each block turns grey, then rebuilds the order
// of the wave from those frames.
TEST(BoardFade, GreysFilledBlocksInBreadthFirstRingsThenShowsTheResult) {
    BoardFixture f;
    f.SetBoard({"11111111", "11111111", "11111111", "1111A111", "11111111", "11111111", "11C11111", "11111111"});
    f.board->FadeOut(0);
    std::map<std::pair<int, int>, long> turned;
    long frame = 0;
    double firstTurn = -1, end = -1;
    // The cap of 120 frames is 2 s, longer than the whole wave. If the fade never stops, end stays
    // −1 and the later assertion on it fails instead of the loop hanging.
    while (frame < 120) {
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                if (f.board->board[x][y].Block->BlockSprite() == f.lose && !turned.count({x, y})) {
                    turned[{x, y}] = frame;
                    if (firstTurn < 0) firstTurn = f.scene->clock().Time();
                }
        // Checked after the scan, so blocks that turn in the last frame are still recorded.
        if (!f.board->IsSequenceRunning("FadeOut")) {
            end = f.scene->clock().Time();
            break;
        }
        f.Frames(1);
        ++frame;
    }
    ASSERT_EQ(turned.size(), 64u) << "every block greys";
    std::vector<long> times;
    for (auto& [cell, t] : turned) times.push_back(t);
    std::sort(times.begin(), times.end());
    // Leaves the distinct turning frames in rising order, so a frame's index in this list is its
    // ring number.
    times.erase(std::unique(times.begin(), times.end()), times.end());
    // Ring of each cell (rank of the frame it turned on), top row first: the corner and its two
    // neighbours together, then one ring per step of x + y.
    const std::vector<std::string> expectedRings{"6789:;<=", "56789:;<", "456789:;", "3456789:",
                                                 "23456789", "12345678", "01234567", "00123456"};
    std::vector<std::string> rings(8, std::string(8, '?'));
    for (auto& [cell, t] : turned) {
        const long rank = std::lower_bound(times.begin(), times.end(), t) - times.begin();
        // Row 7 − y puts the top row first, as in the pictures. Ranks above 9 run on through the
        // character table: (7, 7) has rank 7 + 7 − 1 = 13, which is '='.
        rings[static_cast<std::size_t>(7 - cell.second)][static_cast<std::size_t>(cell.first)] = static_cast<char>('0' + rank);
    }
    EXPECT_EQ(rings, expectedRings);
    for (std::size_t i = 1; i < times.size(); ++i) {
        // 0.075 s is 4.5 frames, and a step can only end on a whole frame. The bounds therefore
        // admit exactly five frames, about 0.083 s.
        const double gap = (times[i] - times[i - 1]) * kFrame;
        EXPECT_GE(gap, 0.075 - 1e-6);
        EXPECT_LE(gap, 0.075 + kFrame + 1e-6);
    }
    EXPECT_FALSE(f.board->board[4][4].Block->IsStarShown()) << "stars vanish";
    EXPECT_EQ(f.CountOf("StarCollect"), 0) << "and are not collected";
    // The result comes (W + H − 1) steps after the first block greys.
    ASSERT_GT(end, 0);
    EXPECT_GE(end - firstTurn, 15 * 0.075 - 1e-6);
    // Every step may overrun by up to one frame, so the allowance grows with the 15 steps. At five
    // frames a step the end comes after 75 frames, or 1.25 s.
    EXPECT_LE(end - firstTurn, 15 * (0.075 + kFrame) + 1e-6);
}

TEST(BoardFade, EmptyCellsAreWalkedThroughUntouched) {
    BoardFixture f;
    f.SetBoard({".......2", "........", "........", "........", "........", "........", "........", "........"});
    f.board->FadeOut(0);
    // The block at (7, 7) is in ring 13, which at five frames a step is due 65 frames after the
    // start. 0.9 s is 54 frames, still short of it; the next 0.3 s brings the count to 72.
    f.Seconds(0.9);
    EXPECT_NE(f.board->board[7][7].Block->BlockSprite(), f.lose) << "the wave has not reached it";
    EXPECT_TRUE(f.board->IsSequenceRunning("FadeOut"));
    f.Seconds(0.3);
    EXPECT_EQ(f.board->board[7][7].Block->BlockSprite(), f.lose);
    EXPECT_EQ(f.board->board[0][0].Block->BlockSprite(), nullptr);
    // 84 frames in all, past the 75 that the 15 steps take.
    f.Seconds(0.2);
    EXPECT_FALSE(f.board->IsSequenceRunning("FadeOut"));
}

TEST(BoardFade, ANewGameStopsAFadeUnderWay) {
    BoardFixture f;
    f.SetBoard({"1.1.1.1.", ".1.1.1.1", "1.1.1.1.", ".1.1.1.1", "1.1.1.1.", ".1.1.1.1", "1.1.1.1.", ".1.1.1.1"});
    // The delay of 0.5 s is still running when Reset comes after 0.2 s, so the fade must be
    // stopped before it has greyed anything.
    f.board->FadeOut(0.5f);
    f.Seconds(0.2);
    f.board->Reset();
    // A marker written after the reset: if the old fade still reached its result and touched the
    // save, this text would be gone.
    f.prefs.SetString(qm::KeyString::KEY_SAVE_GAME, "new game");
    // Long enough for the old fade to have run to its end, since its delay and 15 steps need about
    // 1.75 s.
    f.Seconds(2);
    EXPECT_FALSE(f.board->IsSequenceRunning("FadeOut"));
    EXPECT_EQ(f.prefs.GetString(qm::KeyString::KEY_SAVE_GAME, ""), "new game") << "no result for the old game";
    f.board->ShowTileBlock(0, 0, 2);
    f.Frames(2);
    EXPECT_EQ(f.board->board[0][0].Block->BlockSprite(), f.colours[1]) << "and no grey on the new one";
}

// The middle is the 4 × 4 square of columns 2 to 5 and rows 2 to 5: fifteen blocks of colour 2,
// one of them with a star, and one of colour 3. All the others have colour 1, so the burst effects
// tell the two areas apart.
const std::vector<std::string> kBeforeContinue{"11111111", "11111111", "1123B211", "11222211",
                                               "11222211", "11222211", "11111111", "1111111."};

// Clearing the middle leaves a hole four wide. The single block fits, so column 1 goes too in rows
// 2 to 5, and the hole becomes five wide.
TEST(BoardContinue, ClearsTheMiddleThenColumnOneWhenAShapeFits) {
    BoardFixture f;
    f.SetBoard(kBeforeContinue);
    f.MakeShape({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 5);  // fits nowhere, but the single block does
    f.MakeShape({{0, 0}}, 5);
    f.gm->m_Playing = false;
    f.board->waitLose = 0.28f;  // the continue was offered right after a clear
    f.gm->OnPlayOn(true);
    EXPECT_TRUE(f.gm->m_Playing);
    f.Seconds(0.25);
    EXPECT_EQ(f.Picture(), kBeforeContinue) << "the bursts of the last clear finish first";
    // Accepting the offer does not use it up at once; the flag is set only when the clearing
    // happens.
    EXPECT_FALSE(f.gm->m_PlayOn);
    f.Seconds(0.1);
    EXPECT_TRUE(f.gm->m_PlayOn);
    EXPECT_EQ(f.Picture(), (std::vector<std::string>{"11111111", "11111111", "1.....11", "1.....11", "1.....11",
                                                     "1.....11", "11111111", "1111111."}));
    EXPECT_EQ(f.SpawnsOf("EffectBreak2").size(), 15u);
    EXPECT_EQ(f.SpawnsOf("EffectBreak3").size(), 1u);
    // These four are column 1, rows 2 to 5, the only blocks of colour 1 that are cleared.
    EXPECT_EQ(f.SpawnsOf("EffectBreak1").size(), 4u);
    EXPECT_EQ(f.SpawnsOf("StarCollect").size(), 1u);
    EXPECT_EQ(f.gm->m_Score, 0) << "no points for a continue";
    EXPECT_TRUE(f.gm->m_Playing);
    // A fade started by mistake would show up within this time; the game must simply go on.
    f.Seconds(2);
    EXPECT_FALSE(f.board->IsSequenceRunning("FadeOut"));
}

TEST(BoardContinue, WhenStillNothingFitsTheGameEndsWithTheFade) {
    BoardFixture f;
    f.SetBoard(kBeforeContinue);
    f.MakeShape({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 5);  // a bar of five: the hole is four wide
    f.gm->m_Playing = false;
    // A text no game would save, so the check further down proves that the save was rewritten.
    f.prefs.SetString(qm::KeyString::KEY_SAVE_GAME, "stale");
    f.gm->OnPlayOn(true);
    // Unlike the case above, no waitLose is set here, and two frames are enough for the clearing.
    f.Frames(2);
    EXPECT_TRUE(f.gm->m_PlayOn);
    EXPECT_EQ(f.Picture(), (std::vector<std::string>{"11111111", "11111111", "11....11", "11....11", "11....11",
                                                     "11....11", "11111111", "1111111."}))
        << "column 1 stays when nothing fits";
    EXPECT_FALSE(f.gm->m_Playing);
    EXPECT_TRUE(f.board->IsSequenceRunning("FadeOut"));
    EXPECT_EQ(f.prefs.GetString(qm::KeyString::KEY_SAVE_GAME, "?"), "") << "saved after the clearing: the game is over";
    f.Seconds(1.5);
    EXPECT_FALSE(f.board->IsSequenceRunning("FadeOut"));
    EXPECT_EQ(f.board->board[0][0].Block->BlockSprite(), f.lose);
}

TEST(BoardContinue, DecliningFadesAtOnce) {
    BoardFixture f;
    f.SetBoard(kBeforeContinue);
    // Set to show that a refusal ignores it: the corner block is grey two frames later, well
    // before 0.28 s.
    f.board->waitLose = 0.28f;
    f.gm->OnPlayOn(false);
    EXPECT_FALSE(f.gm->m_Playing);
    f.Frames(2);
    EXPECT_EQ(f.board->board[0][0].Block->BlockSprite(), f.lose);
}

}  // namespace
