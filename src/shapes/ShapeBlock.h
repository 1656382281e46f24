#pragma once
// One block of a shape: its offset in cells and what it puts into its cell.
#include "engine/Component.h"

namespace eng {
class SpriteRenderer;
}

namespace qm {

/// The component on each block object of a shape (a child of the shape's object). With the
/// shape at scale 1 and unturned, two blocks' world positions differ by their offset difference
/// times the board's tile size.
class ShapeBlock : public eng::Component {
public:
    /// Column offset within the shape, in cells.
    int X = 0;
    /// Row offset, in cells, upwards positive.
    int Y = 0;
    /// Colour number 1..9, plus 10 for a block with a star; 999 on a magic block.
    int value = 1;
    /// The block's image; null means the renderer on the block's own object (looked up when
    /// the scene starts), or none.
    eng::SpriteRenderer* m_SR = nullptr;

    /// Takes m_SR from the block's object when unset.
    void OnSceneStart() override;
    /// Tints the block's image (no image: nothing).
    void SetColor(eng::Color c);
};

}  // namespace qm
