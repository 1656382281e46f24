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

}  // namespace qmtest
