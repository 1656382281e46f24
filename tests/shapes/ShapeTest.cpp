// The shape piece: turning, fit look, matching to cells, the drop, the magic block.
#include <gtest/gtest.h>

#include "board/BoardFixture.h"

using qm::MyAxis;
using qmtest::BoardFixture;

namespace {

// The offsets keep the order of m_Blocks, so comparing the result with a literal list checks which
// block sits at which offset, not just which cells the shape covers.
std::vector<MyAxis> OffsetsOf(const qm::Shape* s) {
    std::vector<MyAxis> out;
    for (const qm::ShapeBlock* b : s->m_Blocks) out.emplace_back(b->X, b->Y);
    return out;
}

/// Puts the shape at scale 1 so that block 0's centre lies on cell (x, y)'s centre.
void Hold(BoardFixture& f, qm::Shape* s, int x, int y) {
    // The scales come first because the world position of block 0, read below, depends on its
    // parent's scale; a position read before this would give a wrong shift.
    s->transform().SetLocalScale({1, 1, 1});
    for (qm::ShapeBlock* b : s->m_Blocks) b->transform().SetLocalScale({0.8f, 0.8f, 1});
    const qm::Tile& t = f.board->board[x][y];
    const eng::Vec3 b0 = s->m_Blocks[0]->transform().Position();
    const eng::Vec3 p = s->transform().Position();
    // Moves the whole shape by the gap between block 0 and the cell centre, since the shape's own
    // origin need not lie on block 0. The depth stays as it was.
    s->transform().SetPosition({p.x + t.Position.x - b0.x, p.y + t.Position.y - b0.y, p.z});
    // IsShapeFited gives no match while this is false, so a held shape needs it before it can be
    // matched.
    s->selectedComp = true;
}

// One turn takes an offset (x, y) to (y, −x). Block 1 goes (1, 0) → (0, −1) → (−1, 0) → (0, 1) →
// (1, 0), so the fourth turn must restore the list it began with. Positions are compared relative
// to block 0, so the check does not depend on where the turned shape as a whole ends up.
TEST(ShapePiece, QuarterTurnsTurnOffsetsClockwiseAndKeepBlocksUpright) {
    BoardFixture f;
    qm::Shape* s = f.MakeShape({{0, 0}, {1, 0}, {0, 1}}, 3);
    s->transform().SetPosition({0.1f, 0.2f, 0});
    const std::vector<std::vector<MyAxis>> turns{
        {{0, 0}, {0, -1}, {1, 0}},
        {{0, 0}, {-1, 0}, {0, -1}},
        {{0, 0}, {0, 1}, {-1, 0}},
        {{0, 0}, {1, 0}, {0, 1}},
    };
    for (const auto& expected : turns) {
        s->Rotate();
        EXPECT_EQ(OffsetsOf(s), expected);
        // Where the blocks are agrees with their offsets, and their images stay upright.
        const eng::Vec3 b0 = s->m_Blocks[0]->transform().Position();
        for (const qm::ShapeBlock* b : s->m_Blocks) {
            const eng::Vec3 p = b->transform().Position();
            EXPECT_NEAR(p.x - b0.x, b->X * 0.6f, 1e-4);
            EXPECT_NEAR(p.y - b0.y, b->Y * 0.6f, 1e-4);
            // std::fmod keeps the sign of its first operand, so 720 is added to bring negative
            // angles into range first: −360 becomes 360 and then 0.
            EXPECT_NEAR(std::fmod(b->transform().Rotation() + 720.f, 360.f), 0.f, 1e-3);
        }
    }
}

TEST(ShapePiece, FitLookFollowsTheBoardAndTheTurn) {
    BoardFixture f;
    // Only a horizontal hole of three is left.
    f.SetBoard({"11111111", "11111111", "11111111", "11...111", "11111111", "11111111", "11111111", "1111111."});
    // The first string is the top row, so string i is y = 7 − i. The hole is (2, 4) to (4, 4), and
    // the other free cell, (7, 0), is too small for the bar in either direction.
    qm::Shape* bar = f.MakeShape({{0, 0}, {1, 0}, {2, 0}}, 2);
    // The call does more than answer: it also sets canFit and the alpha of the blocks, which the
    // next two lines read.
    EXPECT_TRUE(bar->IsFitable());
    EXPECT_TRUE(bar->canFit);
    EXPECT_FLOAT_EQ(bar->m_Blocks[0]->m_SR->color().a, 1.f);
    // Upright, the bar needs three free cells in one column, and no column has more than one.
    // Nothing calls IsFitable in between, so Rotate itself has to refresh canFit and the look.
    bar->Rotate();
    EXPECT_FALSE(bar->canFit) << "upright it fits nowhere: dimmed at once";
    EXPECT_FLOAT_EQ(bar->m_Blocks[2]->m_SR->color().a, 0.5f);
    bar->placed = true;
    EXPECT_FALSE(bar->IsFitable());
    EXPECT_FLOAT_EQ(bar->m_Blocks[2]->m_SR->color().a, 0.5f) << "a placed shape's look is left alone";
}

TEST(ShapePiece, MatchesEachBlockToTheCellUnderItsCentre) {
    BoardFixture f;
    f.SetBoard({"........", "........", "........", "........", "........", "........", "........", "..1....."});
    qm::Shape* s = f.MakeShape({{0, 0}, {1, 0}, {1, 1}}, 4);
    // With block 0 on (3, 2), the offsets give (3, 2), (4, 2) and (4, 3). The result lists the
    // cells in block order.
    Hold(f, s, 3, 2);
    s->selectedComp = false;
    EXPECT_FALSE(s->IsShapeFited().has_value()) << "not before the lift has finished";
    s->selectedComp = true;
    auto cells = s->IsShapeFited();
    ASSERT_TRUE(cells.has_value());
    EXPECT_EQ(*cells, f.Cells({{3, 2}, {4, 2}, {4, 3}}));
    EXPECT_TRUE(f.board->board[4][3].Block->IsHoverShown()) << "a match paints the preview";
    // A filled cell under a block, or a block off the board: no match.
    Hold(f, s, 1, 0);
    // Block 1 now lies on (2, 0), the one filled cell.
    EXPECT_FALSE(s->IsShapeFited().has_value());
    // Blocks 1 and 2 would need column 8, and the columns end at 7.
    Hold(f, s, 7, 5);
    EXPECT_FALSE(s->IsShapeFited().has_value());
    // At tray size two block centres fall into one square: no match.
    qm::Shape* pair = f.MakeShape({{0, 0}, {1, 0}}, 4);
    Hold(f, pair, 3, 3);
    // This has to follow Hold, which sets the scale back to 1.
    pair->transform().SetLocalScale({0.4f, 0.4f, 1});
    const eng::Vec3 b0 = pair->m_Blocks[0]->transform().Position();
    // Puts block 0 at 0.1 left of the cell's centre. If neighbours are 0.6 apart at full size,
    // they are 0.24 apart here, so block 1 lies 0.14 right of the same centre.
    pair->transform().SetPosition(pair->transform().Position() + eng::Vec3{-0.1f - (b0.x - f.board->board[3][3].Position.x), 0, 0});
    EXPECT_EQ(f.board->IsBlockFit(pair->m_Blocks[0]->transform().Position().xy()),
              f.board->IsBlockFit(pair->m_Blocks[1]->transform().Position().xy()));
    EXPECT_FALSE(pair->IsShapeFited().has_value());
}

TEST(ShapePiece, DropTakesTheCellsAtOnceAndLandsInATwoTenthsGlide) {
    BoardFixture f;
    f.MakeShape({{0, 0}}, 9);  // keeps the tray from being dealt anew
    // The last argument names the blocks that carry a star. Block 2 lands on (2, 3), which is
    // where the picture shows C after the landing.
    qm::Shape* s = f.MakeShape({{0, 0}, {1, 0}, {0, 1}}, 3, {2});
    Hold(f, s, 2, 2);
    const auto cells = s->IsShapeFited();
    ASSERT_TRUE(cells.has_value());
    s->FitToTheBoard(*cells);
    EXPECT_TRUE(s->doingFit);
    // The board's values change before its images do: the cells already read as filled here, while
    // IsBlockShown stays false until the glide ends.
    EXPECT_EQ(f.Picture()[4], "..3.....") << "taken at once";
    EXPECT_EQ(f.Picture()[5], "..33....");
    EXPECT_EQ(f.board->IsBlockFit(f.board->board[2][2].Position), nullptr) << "no other shape may take them";
    s->FitToTheBoard(*cells);  // a second drop while this one runs changes nothing
    // Still one for each of the three blocks, so the repeated call has not started a second round.
    EXPECT_EQ(s->fitWaiter, 3);
    // The checks at 0.15 s and 0.25 s stand on either side of the 0.2 s glide, so frame rounding
    // cannot decide the result.
    f.Seconds(0.15);
    EXPECT_FALSE(s->placed);
    EXPECT_FALSE(f.board->board[2][2].Block->IsBlockShown()) << "still gliding";
    f.Seconds(0.1);
    EXPECT_TRUE(s->placed);
    EXPECT_FALSE(s->doingFit);
    EXPECT_EQ(f.Picture()[4], "..C.....") << "the star block leaves its star";
    EXPECT_EQ(f.Picture()[5], "..33....");
    EXPECT_TRUE(f.board->board[2][2].Block->IsBlockShown());
    // Value 3 uses colours[2]: the sprite index is the value less one.
    EXPECT_EQ(f.board->board[2][2].Block->BlockSprite(), f.colours[2]);
    EXPECT_EQ(f.gm->m_Score, 3);
    for (const qm::ShapeBlock* b : s->m_Blocks) EXPECT_FALSE(b->gameObject().ActiveSelf());
}

TEST(ShapePiece, TheMagicBlockFitsAnywhereAndEmptiesWhatItCovers) {
    BoardFixture f;
    // No line is full, and no 2 × 2 place is free.
    f.SetBoard({".1111111", "1.111111", "11.11111", "111.1111", "1111.111", "11111.11", "11A111.1", "1111111."});
    f.MakeShape({{0, 0}}, 9);
    qm::Shape* s = f.MakeShape({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 5);
    EXPECT_FALSE(s->IsFitable());
    // The board stays the same; only the change of the shape turns IsFitable from false to true.
    s->ActiveMagicBlock();
    EXPECT_EQ(s->m_Value, 999);
    for (const qm::ShapeBlock* b : s->m_Blocks) {
        EXPECT_EQ(b->value, 999);
        EXPECT_EQ(b->m_SR->sprite(), f.destroyer);
    }
    EXPECT_TRUE(s->IsFitable());
    EXPECT_FLOAT_EQ(s->m_Blocks[0]->m_SR->color().a, 1.f);
    // The square covers (1, 0), (2, 0), (1, 1) and (2, 1). The last one holds the star block A,
    // hence one StarCollect below and four break effects, one for each emptied cell.
    Hold(f, s, 1, 0);
    const auto cells = s->IsShapeFited();
    ASSERT_TRUE(cells.has_value()) << "filled cells do not stop it";
    EXPECT_EQ(f.board->board[2][1].Block->m_Hover->sprite(), f.destroyer);
    s->FitToTheBoard(*cells);
    // No time is run between the drop and this check: unlike an ordinary shape, the magic one does
    // not wait for a glide.
    EXPECT_TRUE(s->placed) << "at once";
    EXPECT_EQ(f.Picture(), (std::vector<std::string>{".1111111", "1.111111", "11.11111", "111.1111", "1111.111",
                                                     "11111.11", "1..111.1", "1..1111."}));
    EXPECT_EQ(f.SpawnsOf("StarCollect").size(), 1u);
    EXPECT_EQ(f.CountOf("EffectBreak1"), 4);
    EXPECT_EQ(f.gm->m_Score, 4) << "one point per block, and no line";
}

TEST(ShapePiece, TouchingAShapeThatFitsNowhereOffersTheMagicBlockIntroducedOnlyTheFirstTime) {
    BoardFixture f(0.6f, {0, 0, 0}, /*rewardedReady=*/true);
    f.SetBoard({".1111111", "1.111111", "11.11111", "111.1111", "1111.111", "11111.11", "111111.1", "1111111."});
    qm::Shape* s = f.MakeShape({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 5);
    int introduced = 0;
    s->onIntroduceMagicBlock = [&] { ++introduced; };
    s->m_Video = f.scene->CreateObject("Video", &s->transform());
    f.gm->m_Score = 201;  // the badge shows only past 200 points
    ASSERT_FALSE(s->IsFitable());
    ASSERT_TRUE(s->m_Video->ActiveSelf());
    const eng::Vec3 at = s->transform().Position();

    // This call stores KEY_MAGIC_BLOCK as 1, and the stored value is what separates the first
    // offer from later ones.
    s->FollowTouch();  // the first offer ever: the introduction, no video
    EXPECT_EQ(introduced, 1);
    EXPECT_EQ(f.prefs.GetInt(qm::KeyString::KEY_MAGIC_BLOCK, 0), 1);
    EXPECT_EQ(f.gm->m_CurrentMagicBlock, s);
    EXPECT_EQ(qm::AdController::Registered()->currentRewardType, qm::RewardVideoType::NONE);

    // Cleared so that the check after the second touch proves that touch set it again.
    f.gm->m_CurrentMagicBlock = nullptr;
    s->FollowTouch();  // from then on the offer is the video
    EXPECT_EQ(introduced, 1);
    EXPECT_EQ(f.gm->m_CurrentMagicBlock, s);
    EXPECT_EQ(qm::AdController::Registered()->currentRewardType, qm::RewardVideoType::GOLDEN_BLOCK);
    EXPECT_EQ(s->transform().Position().x, at.x) << "the shape does not follow";
}

}  // namespace
