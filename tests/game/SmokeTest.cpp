#include "GameFixture.h"

namespace qmtest {

TEST_F(GameFixture, StartsWithAFreshTrayThatSlidesIn) {
    StartGame();
    ASSERT_EQ(gm().m_TrayBlocks.size(), 3u);
    EXPECT_FALSE(Tray(0)->appear);
    WaitTray();
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(Tray(k)->appear);
        EXPECT_NEAR(Tray(k)->transform().Position().x, Slot(k).x, 1e-4);
    }
}

// Once everything has settled the play screen asks for no drawing, also after a move, a new
// best and with rotations in stock (nothing on it moves by itself).
TEST_F(GameFixture, AStillScreenIsNotRedrawn) {
    StartGame();
    WaitTray();
    Frames(60);
    scene().Draw(true);
    Frames(30);
    EXPECT_FALSE(scene().NeedsDraw());

    LayBoard({"........", "........", "........", "........", "........", "........", "........", "........"});
    DragTo(0, 0, 0);
    for (int i = 0; i < 6; ++i) gm().AddStar(true);
    Frames(120);
    ASSERT_TRUE(gm().m_IsNewBest);
    ASSERT_EQ(gm().m_RotateCount, 1);
    scene().Draw(true);
    Frames(30);
    EXPECT_FALSE(scene().NeedsDraw());
}

}  // namespace qmtest

namespace qmtest {

// The scene start asks for 60 frames a second and fills the effect pools.
TEST_F(GameFixture, SceneStartFillsTheEffectPools) {
    StartGame();
    EXPECT_EQ(scene().clock().TargetFrameRate(), 60);
    for (int c = 1; c <= 9; ++c) EXPECT_EQ(scene().pool().Size("EffectBreak" + std::to_string(c)), 16) << c;
    EXPECT_EQ(scene().pool().Size("StarCollect"), 5);
    EXPECT_EQ(scene().pool().Size("EffectStar"), 5);
    EXPECT_EQ(scene().pool().Size("SuggestBorder"), 10);
    EXPECT_EQ(scene().pool().Size("EffectNewBest"), 1);
    EXPECT_EQ(scene().pool().InUse("StarCollect"), 0);
}

}  // namespace qmtest
