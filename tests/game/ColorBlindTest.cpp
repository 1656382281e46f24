// The colour-blind look follows the stored setting on the board and in the tray.
#include "GameFixture.h"

#include "board/BlockTile.h"
#include "engine/SpriteRenderer.h"
#include "scene/ColorBlindSkin.h"

namespace qmtest {

// Changes the stored setting in the middle of a game and checks which sprites the board, the tray
// and future blocks use. The skin, a component on the game manager's object, holds the sprite
// lists, indexed by colour minus one. A frame is stepped after each change before the sprites are
// compared.
TEST_F(GameFixture, ColourBlindSettingSwitchesEveryBlockToItsGlyphLook) {
    StartGame();
    WaitTray();
    auto* skin = gm().gameObject().GetComponent<qm::ColorBlindSkin>();
    ASSERT_NE(skin, nullptr);
    // The last string is row y = 0, so the block lies at (0, 0).
    LayBoard({"........", "........", "........", "........", "........", "........", "........", "#......."});
    board().ShowTileBlock(1, 0, 5);
    EXPECT_EQ(board().GetTile(1, 0)->Block->BlockSprite(), skin->plain[4]);

    scene().prefs().SetInt("key_setting_colorblind", 1);
    Frames(1);
    EXPECT_EQ(board().GetTile(1, 0)->Block->BlockSprite(), skin->glyph[4]);
    EXPECT_EQ(board().GetTile(0, 0)->Block->BlockSprite(), skin->glyph[0]);
    EXPECT_EQ(gm().m_BlockSprites[2], skin->glyph[2]) << "blocks landing from now on";
    for (qm::Shape* s : gm().m_TrayBlocks)
        for (qm::ShapeBlock* b : s->m_Blocks) {
            const eng::SpriteRef& sp = b->m_SR->sprite();
            // The last digit of the value is the colour: 13 would give index 2.
            int c = b->value % 10 - 1;
            EXPECT_TRUE(sp == skin->glyph[static_cast<std::size_t>(c)] || sp == skin->glyphStar[static_cast<std::size_t>(c)]);
        }
    gm().Reset();  // a new tray follows the setting too
    Frames(1);
    for (qm::ShapeBlock* b : Tray(0)->m_Blocks) {
        const eng::SpriteRef& sp = b->m_SR->sprite();
        EXPECT_TRUE(std::find(skin->glyph.begin(), skin->glyph.end(), sp) != skin->glyph.end() ||
                    std::find(skin->glyphStar.begin(), skin->glyphStar.end(), sp) != skin->glyphStar.end());
    }

    scene().prefs().SetInt("key_setting_colorblind", 0);
    // Shown before the frame runs, yet it must have the plain look afterwards.
    board().ShowTileBlock(2, 0, 3);
    Frames(1);
    EXPECT_EQ(board().GetTile(2, 0)->Block->BlockSprite(), skin->plain[2]);
    EXPECT_EQ(gm().m_BlockSprites[2], skin->plain[2]);
}

}  // namespace qmtest
