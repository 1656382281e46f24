/*
 * Switches the layers of one board cell on and off and keeps no flags of its own: whether a part
 * is shown is read back from its object's active state. Setters compare first and write on a
 * change, so Board can repaint the grid often at little cost.
 */
#include "board/BlockTile.h"

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"

namespace qm {

namespace {
eng::SpriteRenderer* ChildRenderer(eng::GameObject& obj, const char* name) {
    eng::GameObject* child = obj.FindChild(name);
    return child ? child->GetComponent<eng::SpriteRenderer>() : nullptr;
}
void SetShown(eng::Component* c, bool on) {
    if (c && c->gameObject().ActiveSelf() != on) c->gameObject().SetActive(on);
}
bool Shown(const eng::Component* c) { return c && c->gameObject().ActiveSelf(); }
}  // namespace

// Parts already set are kept, so a second call does no harm; Board::CreateTileMap calls this
// itself for a cell that has neither a hover nor a block image yet.
void BlockTile::OnSceneStart() {
    if (!m_Hover) m_Hover = ChildRenderer(gameObject(), "Hover");
    if (!m_Block) m_Block = ChildRenderer(gameObject(), "Block");
    if (!m_Star) m_Star = gameObject().FindChild("Star");
    if (!m_Glow) m_Glow = ChildRenderer(gameObject(), "Glow");
}

void BlockTile::SetHoverSprite(eng::SpriteRef s) {
    if (m_Hover && m_Hover->sprite() != s) m_Hover->SetSprite(std::move(s));
}
void BlockTile::ShowHover() { SetShown(m_Hover, true); }
void BlockTile::HideHover() { SetShown(m_Hover, false); }
bool BlockTile::IsHoverShown() const { return Shown(m_Hover); }

void BlockTile::SetBlockSprite(eng::SpriteRef s) {
    if (m_Block && m_Block->sprite() != s) m_Block->SetSprite(std::move(s));
}
eng::SpriteRef BlockTile::BlockSprite() const { return m_Block ? m_Block->sprite() : nullptr; }
void BlockTile::ShowBlock() { SetShown(m_Block, true); }
// The star exists only as its marker's active state, so it is lost here. Code that still needs it
// reads IsStarShown first, as Board::ClearCellWithEffect does.
void BlockTile::HideBlock() {
    HideStar();
    HideGlow();  // a previewed line's glow goes with its block
    SetShown(m_Block, false);
}
bool BlockTile::IsBlockShown() const { return Shown(m_Block); }

void BlockTile::ShowStar() {
    if (m_Star && !m_Star->ActiveSelf()) m_Star->SetActive(true);
}
void BlockTile::HideStar() {
    if (m_Star && m_Star->ActiveSelf()) m_Star->SetActive(false);
}
bool BlockTile::IsStarShown() const { return m_Star && m_Star->ActiveSelf(); }

void BlockTile::ShowGlow(eng::Color c) {
    if (!m_Glow) return;
    if (m_Glow->color() != c) m_Glow->SetColor(c);
    SetShown(m_Glow, true);
}
void BlockTile::HideGlow() { SetShown(m_Glow, false); }
bool BlockTile::IsGlowShown() const { return Shown(m_Glow); }

// Looks up the renderer on each call, since the background is the cell object's own component and
// no member holds it.
eng::Color BlockTile::BackgroundColor() const {
    auto* bg = gameObject().GetComponent<eng::SpriteRenderer>();
    return bg ? bg->color() : eng::Color{1, 1, 1, 1};
}
void BlockTile::SetBackgroundColor(eng::Color c) {
    if (auto* bg = gameObject().GetComponent<eng::SpriteRenderer>()) bg->SetColor(c);
}

}  // namespace qm
