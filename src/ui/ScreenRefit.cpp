/*
 * Refits the play layout when the output size changes. OnFrame compares the size with the last one
 * it stored and calls Refit, which notes the old slot positions, has the CameraScaler fit the
 * layout, then updates cells and tray shapes. For two seconds afterwards OnFrame also catches
 * shapes that were still gliding to an old slot.
 */
#include "ui/ScreenRefit.h"

#include <cmath>

#include "board/BlockTile.h"
#include "board/Board.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/GameManager.h"
#include "shapes/Shape.h"
#include "ui/CameraScaler.h"

namespace qm {

void ScreenRefit::OnStart() {
    m_Width = scene().ScreenWidth();
    m_Height = scene().ScreenHeight();
}

void ScreenRefit::OnFrame() {
    if (m_Watch > 0) {
        m_Watch -= scene().clock().UnscaledDeltaTime();
        GameManager* gm = GameManager::Registered();
        for (std::size_t k = 0; gm && k < gm->m_TrayBlocks.size() && k < m_OldSlots.size(); ++k) {
            Shape* s = gm->m_TrayBlocks[k];
            // Skips placed shapes, those without appear, those in a fit and the selected one, so
            // that no shape is pulled out of the player's hand.
            if (!s || s->placed || !s->appear || s->doingFit || (gm->m_Selected && gm->m_SelectedBlock == s)) continue;
            const eng::Vec3 p = s->transform().Position(), old = m_OldSlots[k];
            // A shape has arrived only when it is within 0.001 of the old slot on both axes;
            // otherwise a later frame looks again.
            if (std::fabs(p.x - old.x) > 1e-3f || std::fabs(p.y - old.y) > 1e-3f) continue;
            const eng::Vec3 slot = gm->SlotPosition(static_cast<int>(k));
            s->transform().SetPosition({slot.x, slot.y, p.z});
        }
    }
    const int w = scene().ScreenWidth(), h = scene().ScreenHeight();
    // A size of 0 is not stored, so coming back from it to the former size causes no refit.
    if (w <= 0 || h <= 0 || (w == m_Width && h == m_Height)) return;
    m_Width = w;
    m_Height = h;
    Refit();
}

void ScreenRefit::Refit() {
    eng::Camera* cam = scene().MainCamera();
    CameraScaler* scaler = cam ? cam->gameObject().GetComponent<CameraScaler>() : nullptr;
    if (!scaler) return;
    GameManager* gm = GameManager::Registered();
    m_OldSlots.clear();
    // Must be read before Fit moves the layout, or OnFrame would have no old positions to compare
    // with.
    for (int k = 0; gm && k < static_cast<int>(gm->m_TraySlots.size()); ++k) m_OldSlots.push_back(gm->SlotPosition(k));
    m_Watch = 2.f;
    scaler->Fit(scene().ScreenWidth(), scene().ScreenHeight());
    if (Board* board = Board::Registered()) {
        for (int x = 0; x < board->m_BoardWidth; ++x)
            for (int y = 0; y < board->m_BoardHeight; ++y) {
                Tile* t = board->GetTile(x, y);
                if (!t || !t->Block) continue;
                const eng::Vec3 p = t->Block->transform().Position();
                // The block has moved with the layout, so the cell's centre is read back from it;
                // cells without a block are passed over.
                t->Position = {p.x, p.y};
            }
    }
    if (gm) {
        for (std::size_t k = 0; k < gm->m_TrayBlocks.size(); ++k) {
            Shape* s = gm->m_TrayBlocks[k];
            if (!s || s->placed || !s->appear || s->doingFit || (gm->m_Selected && gm->m_SelectedBlock == s)) continue;
            const eng::Vec3 slot = gm->SlotPosition(static_cast<int>(k));
            const eng::Vec3 p = s->transform().Position();
            // Only x and y come from the slot; the shape keeps its own depth.
            s->transform().SetPosition({slot.x, slot.y, p.z});
        }
    }
    scene().MarkDirty();
}

}  // namespace qm
