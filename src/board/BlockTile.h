#pragma once
// The visual of one board cell: background, hover preview, block image, star marker, line glow.
#include "engine/Component.h"
#include "engine/Sprite.h"

namespace eng {
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace qm {

/// The component on each cell object (made from the board look's cell template). The template
/// sets the child renderers; any of them may be null, and every operation then does nothing for
/// that part. The cell object's own SpriteRenderer (if any) is the background tinted by
/// Board::SetColorForTiles.
class BlockTile : public eng::Component {
public:
    /// Preview image of a block that would land here (child object). Shown at the alpha it has.
    eng::SpriteRenderer* m_Hover = nullptr;
    /// Image of the block that occupies the cell (child object).
    eng::SpriteRenderer* m_Block = nullptr;
    /// Star marker (child object); the cell has a star exactly when this object is active.
    eng::GameObject* m_Star = nullptr;
    /// Glow over a cell whose line would clear if the held shape were dropped (child object,
    /// optional). Tinted by ShowGlow.
    eng::SpriteRenderer* m_Glow = nullptr;

    /// Fills in null parts from the children named "Hover", "Block", "Star" and "Glow".
    void OnSceneStart() override;

    /// The hover image shows sprite `s` (null shows nothing).
    void SetHoverSprite(eng::SpriteRef s);
    /// Shows the hover image.
    void ShowHover();
    /// Hides the hover image.
    void HideHover();
    /// True while the hover image is shown.
    bool IsHoverShown() const;
    /// The block image shows sprite `s`.
    void SetBlockSprite(eng::SpriteRef s);
    /// The sprite the block image shows now (null if none).
    eng::SpriteRef BlockSprite() const;
    /// Shows the block image.
    void ShowBlock();
    /// Hides the star marker and the line glow, then the block image.
    void HideBlock();
    /// True while the block image is shown.
    bool IsBlockShown() const;
    /// Shows the star marker.
    void ShowStar();
    /// Hides the star marker.
    void HideStar();
    /// True while the star marker is shown (the cell has a star).
    bool IsStarShown() const;
    /// Shows the line glow tinted `c` (its alpha included).
    void ShowGlow(eng::Color c);
    /// Hides the line glow.
    void HideGlow();
    /// True while the line glow is shown.
    bool IsGlowShown() const;
    /// The background's tint (the cell object's own renderer), white when there is none.
    eng::Color BackgroundColor() const;
    /// Tints the background (the cell object's own renderer).
    void SetBackgroundColor(eng::Color c);
};

}  // namespace qm
