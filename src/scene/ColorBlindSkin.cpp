/*
 * Switches block pictures between the plain and the glyph set by checking the stored setting each
 * frame. On a change the GameManager's set is replaced first, then the board's blocks are
 * refreshed and the tray's shapes are swapped.
 */
#include "scene/ColorBlindSkin.h"

#include "board/Board.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "game/GameManager.h"
#include "rules/KeyString.h"
#include "shapes/Shape.h"
#include "shapes/ShapeBlock.h"

namespace qm {

void ColorBlindSkin::OnFrame() {
    GameManager* gm = GameManager::Registered();
    if (!gm) return;
    int on = scene().prefs().GetInt(KeyString::KEY_SETTING_COLORBLIND, 0) == 1 ? 1 : 0;
    if (on != m_On) {
        // A negative `m_On` means no look has been applied yet.
        bool first = m_On < 0;
        m_On = on;
        if (first && !on) return;  // the plain look is already in place
        gm->m_BlockSprites = on ? glyph : plain;
        if (Board* board = Board::Registered()) board->RestoreBlockSprites();
        SkinShapes(on == 1);
    } else if (on) {
        SkinShapes(true);  // shapes dealt since
    }
}

// Relies on OnFrame having checked that the GameManager exists. Pictures are matched by identity
// and replaced by the one at the same index, so both sets must list their colours in the same
// order.
void ColorBlindSkin::SkinShapes(bool on) {
    GameManager* gm = GameManager::Registered();
    const auto& fromA = on ? plain : glyph;
    const auto& toA = on ? glyph : plain;
    const auto& fromB = on ? plainStar : glyphStar;
    const auto& toB = on ? glyphStar : plainStar;
    for (Shape* s : gm->m_TrayBlocks) {
        if (!s) continue;
        for (ShapeBlock* b : s->m_Blocks) {
            if (!b || !b->m_SR) continue;
            const eng::SpriteRef& cur = b->m_SR->sprite();
            for (std::size_t i = 0; i < fromA.size() && i < toA.size(); ++i)
                if (cur == fromA[i]) b->m_SR->SetSprite(toA[i]);
            for (std::size_t i = 0; i < fromB.size() && i < toB.size(); ++i)
                if (cur == fromB[i]) b->m_SR->SetSprite(toB[i]);
        }
    }
}

}  // namespace qm
