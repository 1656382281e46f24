#pragma once
// A placeable piece: its blocks, fit test and look, matching to cells, the drop into the board,
// the quarter turn, the magic block, and its movements (lift, follow, return, arrival, shake).
#include <functional>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/Tile.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

namespace eng {
class GameObject;
}

namespace qm {

class Shape;
class ShapeBlock;

/// What a shape asks of the game it is dealt in, handed over by the game with the shape (dealt or
/// put in the tray). A shape without one plays alone: nothing hears its landing, the tray scale
/// is 0.4, the score 0, and the magic block has no picture.
struct ShapeHost {
    /// The last block has landed on `cells`: the rules place the shape.
    std::function<void(Shape&, const TileList&)> landed;
    /// The shape that fits nowhere was touched: it is the one the magic block would replace.
    std::function<void(Shape&)> offerMagic;
    /// Hides the tutorial's pointing hand after its hint.
    std::function<void()> hideHand;
    /// The tutorial's pointing hand (null when none).
    std::function<eng::GameObject*()> tutorialHand;
    /// The score so far (the video badge shows only past 200).
    const int* score = nullptr;
    /// The scale of a shape resting in the tray.
    const float* trayScale = nullptr;
    /// The magic block's picture.
    const eng::SpriteRef* destroyer = nullptr;
};

/// The component on a shape's root object; its blocks are children carrying ShapeBlock.
/// Created from a template by the game controller (dealing), which owns its life. Time is game time.
class Shape : public eng::Component {
public:
    Shape();
    ~Shape() override;

    /// The blocks in order (block i lands in cell i). Left empty by the template, it is filled
    /// from the ShapeBlock components of the children, in child order, on first use (a template
    /// may add the Shape component before or after its block children).
    std::vector<ShapeBlock*> m_Blocks;
    /// The game it is dealt in (see ShapeHost); null for a shape on its own.
    const ShapeHost* m_Host = nullptr;
    /// The lift has been started for the current drag.
    bool first = false;
    /// Offset of the shape from the pointer while held (world units).
    eng::Vec3 offset;
    /// The shape's colour number 1..9; 999 marks the magic block.
    int m_Value = 1;
    /// The lift has finished; cell matching is allowed only then.
    bool selectedComp = false;
    /// The shape has been put on the board.
    bool placed = false;
    /// Blocks still flying into their cells during a placement.
    int fitWaiter = 0;
    /// The shape has arrived in its tray slot and may be picked.
    bool appear = false;
    /// Result of the last fit test.
    bool canFit = true;
    /// A placement is under way.
    bool doingFit = false;
    /// The video badge (optional child): shown on a shape that fits nowhere, offering the
    /// magic block for a rewarded video.
    eng::GameObject* m_Video = nullptr;
    /// Opens the magic block's introduction (the first offer ever); set by the scene's template,
    /// may be empty (then nothing opens, the offer is still taken as made).
    std::function<void()> onIntroduceMagicBlock;
    /// Shake amplitude in degrees.
    float shakeAmt = 15;
    /// Shake step time in seconds.
    float shakePeriodTime = 0.03f;

    /// Collects m_Blocks from the children when empty.
    void OnSceneStart() override;
    /// Each showing: appear, placed, doingFit false; fitWaiter = number of blocks.
    void OnActivate() override;

    // ---- Piece (fit, matching, placement, turn, magic) ----------------------------------------
    /// False for a placed shape (nothing changes); true for the magic block; else whether the
    /// board has a place (Board::CheckShapeFitable). Refreshes the look (NoFitEffect) first.
    bool IsFitable();
    /// Whether the board has a place for the blocks as they are turned now (Board's fit test; the
    /// shape keeps its mask for the board's grid between asks and makes it anew after a turn).
    bool HasPlaceOnBoard();
    /// canFit = fit; blocks white at alpha 1 (fits) or 0.5; the video badge shows (and the shake
    /// starts) only when the score is above 200, a rewarded video is loaded and it does not fit.
    void NoFitEffect(bool fit);
    /// While held and lifted: the cell under each block's centre (free and enabled; any enabled
    /// cell for the magic block), none if a block finds none or two share one. On a match also
    /// paints the board's hover preview (Board::SetHover).
    FitList IsShapeFited();
    /// Drops the shape into `fits` (from the last IsShapeFited). The cells are taken at once;
    /// the blocks glide in over 0.2 s; when the last one lands: placed, and the rules place it
    /// (ShapeHost::landed), which shows the blocks in their cells, the clear and the
    /// move's end. The magic block is placed at once (it empties the cells it covers). A second
    /// call during a placement does nothing.
    void FitToTheBoard(const TileList& fits);
    /// Clockwise quarter turn: the object turns −90°, the block images stay upright, offsets
    /// (x, y) become (y, −x); plays Rotate; refreshes the fit look.
    void Rotate();
    /// Makes this the magic block: every block value 999 with the destroyer sprite, m_Value 999;
    /// refreshes the look (it fits everywhere, the badge hides).
    void ActiveMagicBlock();

    // ---- Motion --------------------------------------------------------------------------------
    /// Every frame while held: follows the pointer at (p.x, p.y, −3) + offset, starting the lift
    /// on the first follow. A shape that fits nowhere and shows its video badge does not move:
    /// the touch offers the magic block (first time ever the introduction popup, afterwards the
    /// rewarded video) and tells the game (ShapeHost::offerMagic).
    void FollowTouch();
    /// Where the pointer must be (world) for this shape, lifted at scale 1 and turned as it is
    /// now, to hold its first block over `cell` (world). Needs at least one block.
    eng::Vec3 PointerOverCell(eng::Vec3 cell) const;
    /// Release without a match: glides back to `target` (world) in 0.3 s; a shape showing its
    /// video badge returns at once (ForceDeselect).
    void Deselected(eng::Vec3 target);
    /// Back at `target` at tray size at once (blocks scale 1); first, offset and selectedComp
    /// are left as they are.
    void ForceDeselect(eng::Vec3 target);
    /// Refreshes the fit look, then slides from where it is to `target` at 0.05 s per world unit;
    /// appear = true on arrival (at once for distance 0), then shakes if its badge shows.
    void Appear(eng::Vec3 target);
    /// After 0.5 s: two chains of four turns (+a, −2a, +2a, −a over p, 2p, 2p, p), 0.5 s apart;
    /// the first time the magic block is offered ever, the tutorial hand points at the shape.
    void Shake();

    /// Cell i of the placement under way (for the landing of block i).
    eng::Sequence coFitToTheBoard(int i, Tile* tile);
    /// The lift: 0.2 s from tray scale to full size while the offset rises to (0, 1.5, 0).
    eng::Sequence coSelected();
    /// The return glide to `target`, 0.3 s.
    eng::Sequence coDeselected(eng::Vec3 target);
    /// The arrival slide to `target`.
    eng::Sequence coAppear(eng::Vec3 target);
    /// The shake.
    eng::Sequence coShake();

    /// How many of the shake's rotation steps have started (for checks; grows by 8 per shake).
    int ShakeSteps() const { return m_ShakeSteps; }

private:
    void CollectBlocks();
    void StartShakeChain();
    void ShakeStep(int k, float base);
    float TrayScale() const;
    void SetBlocksScale(float s);
    int m_ShakeSteps = 0;
    TileList m_Fits;  // the cells of the placement under way
    Board::FitMask m_FitMask;
};

}  // namespace qm
