// The board and a shape in the real play scene: a drag with the pointer, a drop, the clear.
#include <gtest/gtest.h>

#include <memory>

#include "board/BlockTile.h"
#include "board/Board.h"
#include "engine/Camera.h"
#include "game/GameManager.h"
#include "platform/Services.h"
#include "scene/GameApp.h"
#include "shapes/Shape.h"
#include "shapes/ShapeBlock.h"

namespace {

// The services are declared before the app that is built on them, so they are destroyed after it.
// The constructor writes the preferences first, so the file is on disk by the time the app is made
// and started.
struct SceneGame {
    plat::Services services;
    std::unique_ptr<qm::GameApp> app;
    explicit SceneGame(const std::string& prefs) {
        services.files().WriteAtomic(services.files().DataDir() + "/prefs.json", prefs, false);
        app = std::make_unique<qm::GameApp>(services, qm::GameOptions{});
        app->Start();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Tick(1.0 / 60);
    }
    // Turns a world point into screen coordinates through the main camera, then runs one frame, so
    // each queued event gets its own tick before the next one is sent.
    void Pointer(plat::InputEvent::Kind k, eng::Vec3 world) {
        const eng::Vec2 p = app->scene().MainCamera()->WorldToScreenPoint(world);
        plat::InputEvent e;
        e.kind = k;
        e.x = p.x;
        e.y = p.y;
        app->Queue(e);
        Frames(1);
    }
};

TEST(BoardInScene, TheFirstTutorialDropClearsItsRowWithASweep) {
    SceneGame g(R"({"key_tutorial":0})");
    qm::GameManager& gm = *qm::GameManager::Registered();
    qm::Board& board = *qm::Board::Registered();
    g.Frames(60);
    qm::Shape* s = gm.m_TrayBlocks.at(1);
    ASSERT_TRUE(s->appear);
    // Row 4 is filled but for (5, 4); every other row is masked.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(board.board[x][4].Value, x == 5 ? 0 : 1);
    EXPECT_FALSE(board.board[5][3].Enable);

    // Pick the shape, hold it so its block floats over (5, 4) — the pointer 1.5 below — and let go.
    const eng::Vec3 slot = gm.SlotPosition(1);
    const eng::Vec2 cell = board.board[5][4].Position;
    const eng::Vec3 b0 = s->m_Blocks[0]->transform().Position() - s->transform().Position();
    g.Pointer(plat::InputEvent::Kind::PointerDown, slot);
    // Each move runs one frame, so repeating the same point holds the shape there for a third of a
    // second before the preview is checked.
    for (int i = 0; i < 20; ++i)
        g.Pointer(plat::InputEvent::Kind::PointerMove, {cell.x - b0.x, cell.y - 1.5f - b0.y, 0});
    EXPECT_TRUE(board.board[5][4].Block->IsHoverShown()) << "the landing is previewed";
    g.Pointer(plat::InputEvent::Kind::PointerUp, {cell.x - b0.x, cell.y - 1.5f - b0.y, 0});
    EXPECT_TRUE(s->doingFit);
    EXPECT_EQ(board.board[5][4].Value, s->m_Value) << "the cell is taken at once";
    EXPECT_FALSE(board.board[5][4].Block->IsHoverShown());
    // The cell's value is taken on release, but the score and the clear wait for the landing.
    // Fourteen frames, about 0.23 s, cover the flight and still stop short of the last burst, due
    // 0.28 s after the landing.
    g.Frames(14);
    EXPECT_TRUE(s->placed);
    EXPECT_EQ(gm.m_Score, 1 + 10);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(board.board[x][4].Value, 0);
    EXPECT_TRUE(board.board[7][4].Block->IsBlockShown()) << "the right end bursts last";
    const std::string pool = "EffectBreak" + std::to_string(s->m_Value);
    EXPECT_GE(g.app->scene().pool().InUse(pool), 1);
    // Half a second more outlasts what is left of the sweep.
    g.Frames(30);
    for (int x = 0; x < 8; ++x) EXPECT_FALSE(board.board[x][4].Block->IsBlockShown());
    EXPECT_EQ(g.app->scene().pool().GrowthCount(pool), 0) << "eight bursts fit the preloaded pool";
}

}  // namespace
