/*
 * Waits for a quiet spell, searches for a placement over several frames and then animates it on
 * the board. OnFrame drives it all: it compares a key of the board and tray with the last one, and
 * any change, input or refusal by Allowed goes through Hide, which resets the wait, the search and
 * the picture together. Otherwise the idle count leads to the search, the search to Show, and Show
 * to Animate on each following frame.
 */
#include "game/MoveHint.h"

#include <cmath>

#include "board/BlockTile.h"
#include "board/Board.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "game/GameManager.h"
#include "shapes/Shape.h"
#include "shapes/ShapeBlock.h"

namespace qm {

namespace {

// A small mix of the board and the tray: any move, deal or turn changes it.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    // Shifting h makes the order of the values count, so the same values mixed in another order
    // should give another key.
    h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

void MoveHint::OnSceneStart() { Register(); }

bool MoveHint::Enabled() const { return scene().prefs().GetInt(MoveHint::kSettingKey, 1) == 1; }

void MoveHint::ToggleSetting(eng::Image* img) {
    scene().prefs().SetInt(MoveHint::kSettingKey, Enabled() ? 0 : 1);
    // ShowIcon reads the setting again, so it has to follow the store.
    ShowIcon(img);
    if (!Enabled()) Hide();
}

void MoveHint::ShowIcon(eng::Image* img) const {
    if (!img) return;
    eng::SpriteRef s = Enabled() ? m_IconOn : m_IconOff;
    if (s) img->SetSprite(s);
}

bool MoveHint::Allowed() const {
    GameManager* gm = GameManager::Registered();
    Board* board = Board::Registered();
    if (!gm || !board || !gm->m_Playing || gm->m_DoingTutorial || gm->m_Rotating || gm->m_Selected || gm->KeyCol() >= 0)
        return false;
    if (gm->IsPopupOpen()) return false;
    if (!Enabled()) return false;
    bool any = false;
    for (const Shape* s : gm->m_TrayBlocks) {
        if (!s || s->placed) continue;
        // One shape still arriving or fitting holds back the hint for the whole tray, not just for
        // its slot. A tray with nothing left to place also gives false.
        if (!s->appear || s->doingFit) return false;
        any = true;
    }
    return any;
}

std::uint64_t MoveHint::Snapshot(search::Mask& taken, std::array<search::Piece, 3>& tray) const {
    taken = 0;
    tray = {};
    GameManager* gm = GameManager::Registered();
    Board* board = Board::Registered();
    if (!gm || !board || board->board.size() != search::kSide) return 0;
    for (int x = 0; x < search::kSide; ++x) {
        const auto& column = board->board[static_cast<std::size_t>(x)];
        if (column.size() != search::kSide) return 0;
        // Disabled cells are handed to the search as taken, like filled ones.
        for (int y = 0; y < search::kSide; ++y)
            if (column[static_cast<std::size_t>(y)].Value != 0 || !column[static_cast<std::size_t>(y)].Enable)
                taken |= search::CellMask(x, y);
    }
    std::uint64_t key = Mix(0, taken);
    for (int slot = 0; slot < static_cast<int>(gm->m_TrayBlocks.size()) && slot < 3; ++slot) {
        const Shape* s = gm->m_TrayBlocks[static_cast<std::size_t>(slot)];
        // The address is mixed in before the slot can be skipped, so a different shape object with
        // the same cells still changes the key.
        key = Mix(key, reinterpret_cast<std::uintptr_t>(s));
        if (!s || s->placed || s->m_Value == 999 || s->m_Blocks.empty() || !s->m_Blocks.front()) continue;
        std::vector<std::pair<int, int>> cells;
        for (const ShapeBlock* b : s->m_Blocks)
            if (b) cells.emplace_back(b->X, b->Y);
        tray[static_cast<std::size_t>(slot)] = search::Piece::FromCells(cells);
        // Catches a shape whose cells change while the object stays the same.
        key = Mix(key, tray[static_cast<std::size_t>(slot)].mask);
    }
    return key;
}

void MoveHint::Hide() {
    // These resets run even with no hint showing, as OnFrame calls Hide on every blocked frame.
    // The event below is sent only when a shown hint goes away.
    m_Idle = 0;
    m_Searching = false;
    m_NothingFits = false;
    if (!m_Shown) return;
    m_Shown = false;
    // Each round takes the lowest set bit and then clears it: binary 1100 gives bit 2, then bit 3.
    // The loop ends at 0, for which __builtin_ctzll is undefined.
    if (Board* board = Board::Registered())
        for (search::Mask m = m_Cells; m; m &= m - 1) {
            const int bit = __builtin_ctzll(m);
            if (Tile* t = board->GetTile(search::ColOf(bit), search::RowOf(bit)); t && t->Block) t->Block->HideGlow();
        }
    GameManager* gm = GameManager::Registered();
    // The remembered pointer is only compared with the present tray, not followed, since the shape
    // may have left the tray since Show.
    if (m_PulseShape && gm && m_PulseTime < kPulseSeconds) {
        // A pulse cut short: back to the slot's size, unless the shape is being picked up.
        for (Shape* s : gm->m_TrayBlocks)
            if (s == m_PulseShape && !s->placed && gm->m_SelectedBlock != s)
                s->transform().SetLocalScale({gm->m_TrayScale, gm->m_TrayScale, 1});
    }
    m_PulseShape = nullptr;
    m_Cells = 0;
    m_Slot = -1;
    scene().PushEvent("hint", {{"action", "hide"}});
}

void MoveHint::Show(const search::Plan& plan) {
    const search::Step& first = plan.step[0];
    // m_Tray holds the pieces the search was started with, so the plan's slot refers to them.
    const search::Piece& piece = m_Tray[static_cast<std::size_t>(first.slot)];
    m_Cells = piece.At(search::BitOf(first.col, first.row));
    m_Slot = first.slot;
    m_Shown = true;
    m_GlowTime = 0;
    m_PulseTime = 0;
    GameManager* gm = GameManager::Registered();
    m_PulseShape = gm && m_Slot < static_cast<int>(gm->m_TrayBlocks.size()) ? gm->m_TrayBlocks[static_cast<std::size_t>(m_Slot)] : nullptr;
    // Draws the first state in this same frame: alpha 0.30 and the slot's own scale.
    Animate(0);
    nlohmann::json cells = nlohmann::json::array();
    for (search::Mask m = m_Cells; m; m &= m - 1) {
        const int bit = __builtin_ctzll(m);
        cells.push_back({search::ColOf(bit), search::RowOf(bit)});
    }
    scene().PushEvent("hint", {{"action", "show"}, {"slot", m_Slot}, {"col", first.firstCol}, {"row", first.firstRow}, {"cells", cells}});
}

void MoveHint::Animate(float dt) {
    m_GlowTime += dt;
    // At 0.8 s, half the period, the cosine is -1 and k is 1, for alpha 0.70; at 1.6 s it is back
    // to 0.30.
    const float k = 0.5f - 0.5f * std::cos(m_GlowTime / kGlowPeriod * 6.2831853f);  // 0 → 1 → 0
    eng::Color c = m_GlowColor;
    c.a = eng::Lerp(kGlowMinAlpha, kGlowMaxAlpha, k);
    if (Board* board = Board::Registered())
        for (search::Mask m = m_Cells; m; m &= m - 1) {
            const int bit = __builtin_ctzll(m);
            if (Tile* t = board->GetTile(search::ColOf(bit), search::RowOf(bit)); t && t->Block) t->Block->ShowGlow(c);
        }
    GameManager* gm = GameManager::Registered();
    // Following m_PulseShape relies on OnFrame having just found the key, which includes the
    // shapes' addresses, unchanged. After the pulse only the glow goes on.
    if (!m_PulseShape || !gm || m_PulseTime >= kPulseSeconds) return;
    // The clamp makes the last step end where the sine is practically 0, so the shape returns to
    // its slot size. Halfway, at 0.3 s, it is 1.18 times that size.
    m_PulseTime = std::min(kPulseSeconds, m_PulseTime + dt);
    const float s = gm->m_TrayScale * (1 + kPulseGrowth * std::sin(m_PulseTime / kPulseSeconds * 3.14159265f));
    m_PulseShape->transform().SetLocalScale({s, s, 1});
}

void MoveHint::OnFrame() {
    eng::Input& in = scene().input();
    search::Mask taken = 0;
    std::array<search::Piece, 3> tray;
    const std::uint64_t key = Snapshot(taken, tray);
    // The first touch, a move or a deal, or play that a hint may not cover: start again.
    if (in.PointerDown() || in.AnyKeyPressed() || key != m_Key || !Allowed()) {
        // Keeping the new key lets the next quiet frame start counting; otherwise every later
        // frame would look like a change.
        m_Key = key;
        Hide();
        return;
    }
    const float dt = scene().clock().DeltaTime();
    if (m_Shown) {
        Animate(dt);
        return;
    }
    // Stops the same position from being searched again and again; Hide clears the flag.
    if (m_NothingFits) return;
    m_Idle += dt;
    if (m_Idle < kIdleSeconds) return;
    if (!m_Searching) {
        m_Tray = tray;
        m_Search.Start(taken, tray);
        m_Searching = true;
    }
    // While Resume returns false the search carries on next frame, without a new Start.
    if (!m_Search.Resume(kSlicesPerFrame, kWorkPerFrame)) return;
    m_Searching = false;
    if (m_Search.Result().Found()) {
        Show(m_Search.Result());
    } else {
        m_NothingFits = true;
    }
}

}  // namespace qm
