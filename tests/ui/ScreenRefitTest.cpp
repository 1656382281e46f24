// A resized screen: the cells and the tray shapes follow the re-fitted layout, even a shape that
// was still sliding in when the size changed.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "board/BlockTile.h"
#include "board/Board.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "game/GameManager.h"
#include "shapes/Shape.h"

namespace qmtest {

TEST(ScreenRefit, CellsAndTrayShapesFollowANewSize) {
    Game g(540, 960, false);
    g.SkipTutorial();
    g.Start();
    auto* renderer = dynamic_cast<plat::NullRenderer*>(&g.services.renderer());
    ASSERT_NE(renderer, nullptr);
    g.Frames(2);  // the dealt shapes are still sliding in
    qm::GameManager* gm = qm::GameManager::Registered();
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(gm->m_TrayBlocks.size(), 3u);
    ASSERT_FALSE(gm->m_TrayBlocks[2]->appear) << "the test needs a shape still arriving";
    const eng::Vec3 slotBefore = gm->SlotPosition(2);

    renderer->SetOutputSize(1080, 2340);  // r = 2.17: the board and the tray move down
    g.Frames(1);
    EXPECT_GT(g.scene().MainCamera()->OrthographicSize(), 5.5f);
    EXPECT_LT(gm->SlotPosition(2).y, slotBefore.y - 0.5f);
    qm::Board* board = qm::Board::Registered();
    for (int x = 0; x < board->m_BoardWidth; ++x)
        for (int y = 0; y < board->m_BoardHeight; ++y) {
            const qm::Tile* t = board->GetTile(x, y);
            const eng::Vec3 p = t->Block->transform().Position();
            EXPECT_NEAR(t->Position.x, p.x, 1e-4) << x << "," << y;
            EXPECT_NEAR(t->Position.y, p.y, 1e-4) << x << "," << y;
        }
    g.Frames(90);
    for (int k = 0; k < 3; ++k) {
        const qm::Shape* s = gm->m_TrayBlocks[static_cast<std::size_t>(k)];
        ASSERT_TRUE(s->appear);
        const eng::Vec3 p = s->transform().Position(), slot = gm->SlotPosition(k);
        EXPECT_NEAR(p.x, slot.x, 1e-3) << "slot " << k;
        EXPECT_NEAR(p.y, slot.y, 1e-3) << "slot " << k << " rests in its new place";
    }
}

}  // namespace qmtest
